#pragma once

#include <QFrame>

#include "color_value.h"

namespace velunari {

// A sunken panel that shows one colour and reports left clicks. It takes
// part in the tab order, but no key acts on it.
class ColorSwatch : public QFrame {
  Q_OBJECT

 public:
  // Until a colour is picked a swatch holds this reference to the button-face
  // system colour, drawn in the palette's button colour.
  static constexpr ColorValue kButtonFace = kButtonFaceColor;

  explicit ColorSwatch(QWidget* parent = nullptr);

  ColorValue color() const { return color_; }
  void setColor(ColorValue color);

  // The colour in words, for screen readers: "#FF0000" as the markup
  // carries it, or, before any pick, that it is the default colour, with
  // the digits it gives.
  QString ColorText() const;

 signals:
  void clicked();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // "#FF0000", as the markup carries the colour.
  QString Digits() const;

  ColorValue color_ = kButtonFace;
  bool pressed_ = false;
};

}  // namespace velunari
