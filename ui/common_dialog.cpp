/*
 * Runs Qt's modal colour dialog on the stack and writes Color only after acceptance; both cancel
 * paths leave before that assignment.
 */
#include "common_dialog.h"

#include <QColorDialog>

#include "qt_colors.h"

namespace velunari {

void CommonDialog::ShowColor(QWidget* parent) {
  QColorDialog dialog(parent);
  dialog.setCurrentColor(ToQColor((Flags & kRgbInit) != 0 ? Color : 0));
  if (dialog.exec() != QDialog::Accepted) {
    if (CancelError) throw CommonDialogCancelled();
    return;
  }
  Color = ToColorValue(dialog.selectedColor());
}

}  // namespace velunari
