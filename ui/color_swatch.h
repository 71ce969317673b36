#pragma once

#include <QFrame>

#include "markup/color_value.h"

namespace velunari {

// A sunken panel that shows one colour and reports left clicks. It takes
// part in the tab order, but no key acts on it.
class ColorSwatch : public QFrame {
  Q_OBJECT

 public:
  // Until a colour is picked a swatch holds this reference to the button-face
  // system colour, drawn in the palette's button colour.
  static constexpr auto kButtonFace = static_cast<ColorValue>(0x8000000F);

  explicit ColorSwatch(QWidget* parent = nullptr);

  ColorValue color() const { return color_; }
  void setColor(ColorValue color);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ColorValue color_ = kButtonFace;
  bool pressed_ = false;
};

}  // namespace velunari
