#pragma once

class QWidget;

namespace velunari {

class ColorSwatch;
class CommonDialog;

// Lets the user pick the swatch's colour in the shared chooser. Cancelling,
// or any error on the way, leaves the swatch as it was, without a message.
void ChooseSwatchColor(CommonDialog& chooser, ColorSwatch& swatch, QWidget* parent);

}  // namespace velunari
