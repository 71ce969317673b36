#include "color_swatch.h"

#include <QMouseEvent>
#include <QPainter>

#include "qt_colors.h"

namespace velunari {

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setFocusPolicy(Qt::StrongFocus);
}

void ColorSwatch::setColor(ColorValue color) {
  color_ = color;
  update();
}

void ColorSwatch::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // A system colour reference has the top bit set; it stands for the
  // platform's button face.
  const QColor fill = color_ < 0 ? palette().color(QPalette::Button) : ToQColor(color_);
  painter.fillRect(contentsRect(), fill);
  painter.end();
  QFrame::paintEvent(event);
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QFrame::mousePressEvent(event);
}

// A click is a left press and release on the swatch, as for a button.
void ColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QFrame::mouseReleaseEvent(event);
  if (click) emit clicked();
}

}  // namespace velunari
