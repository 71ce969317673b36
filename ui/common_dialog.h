#pragma once

#include <exception>

#include "color_value.h"

class QWidget;

namespace velunari {

// Raised by ShowColor when the user cancels and CancelError is set.
class CommonDialogCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "colour chooser cancelled"; }
};

// The colour chooser the swatches share, on Qt's colour dialog. It keeps the
// colour last picked through it and offers it again the next time.
class CommonDialog {
 public:
  // Flags bit: open with Color preselected. Other bits are accepted and
  // have no effect on Qt's dialog.
  static constexpr int kRgbInit = 1;

  bool CancelError = false;
  int Flags = 0;
  ColorValue Color = 0;

  // Shows the modal dialog over parent. On OK, Color becomes the picked
  // plain colour. On cancel, Color stays and, with CancelError set,
  // CommonDialogCancelled is thrown.
  void ShowColor(QWidget* parent);
};

}  // namespace velunari
