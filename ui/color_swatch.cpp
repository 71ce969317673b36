#include "color_swatch.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "color_swatch_accessible.h"
#include "qt_colors.h"
#include "qt_text.h"

namespace velunari {

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
  static const bool accessible = [] {
    ColorSwatchAccessible::Install();
    return true;
  }();
  (void)accessible;
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setFocusPolicy(Qt::StrongFocus);
}

void ColorSwatch::setColor(ColorValue color) {
  color_ = color;
  update();
  QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

QString ColorSwatch::Digits() const {
  const ChannelSet channels = SplitColor(color_);
  return QStringLiteral("#") + ToQString(MarkupColor(channels.red, channels.green, channels.blue));
}

QString ColorSwatch::ColorText() const {
  return color_ == kButtonFace ? QStringLiteral("既定の色（%1）").arg(Digits()) : Digits();
}

// The tooltip is made when it is asked for, so that it always tells the
// colour as it is now.
bool ColorSwatch::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QFrame::event(event);
  const QString now = color_ == kButtonFace ? QStringLiteral("既定（%1）").arg(Digits()) : Digits();
  QToolTip::showText(
      static_cast<QHelpEvent*>(event)->globalPos(),
      QStringLiteral("クリックして%1を選びます。現在の色: %2").arg(accessibleName(), now), this);
  return true;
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
