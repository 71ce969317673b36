#include "choose_swatch_color.h"

#include "color_swatch.h"
#include "common_dialog.h"

namespace velunari {

void ChooseSwatchColor(CommonDialog& chooser, ColorSwatch& swatch, QWidget* parent) {
  chooser.CancelError = true;
  try {
    chooser.Flags = CommonDialog::kRgbInit;
    chooser.ShowColor(parent);
    swatch.setColor(chooser.Color);
  } catch (const std::exception&) {
    // Cancelled or failed: the swatch keeps its colour.
  }
}

}  // namespace velunari
