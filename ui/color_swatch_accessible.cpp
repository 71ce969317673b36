#include "color_swatch_accessible.h"

#include <QApplication>
#include <QMetaObject>

#include "color_swatch.h"

namespace velunari {
namespace {

// While a modal window is open (the chooser an earlier press opened, a
// warning), clicks on the swatch never reach it; neither does a press.
bool BlockedByModal(const QWidget* widget) {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && modal != widget->window();
}

QAccessibleInterface* ForSwatches(const QString&, QObject* object) {
  if (auto* swatch = qobject_cast<ColorSwatch*>(object)) return new ColorSwatchAccessible(swatch);
  return nullptr;
}

}  // namespace

ColorSwatchAccessible::ColorSwatchAccessible(ColorSwatch* swatch)
    : QAccessibleWidget(swatch, QAccessible::ColorChooser) {}

ColorSwatch* ColorSwatchAccessible::swatch() const { return static_cast<ColorSwatch*>(widget()); }

QString ColorSwatchAccessible::text(QAccessible::Text type) const {
  if (type == QAccessible::Description || type == QAccessible::Value) {
    return swatch()->ColorText();
  }
  return QAccessibleWidget::text(type);
}

QStringList ColorSwatchAccessible::actionNames() const {
  return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void ColorSwatchAccessible::doAction(const QString& action_name) {
  if (action_name != pressAction()) {
    QAccessibleWidget::doAction(action_name);
    return;
  }
  // Queued: the chooser is modal, and the screen reader's request must be
  // answered before it opens. A second press queued behind the first runs
  // inside the chooser the first one opened, so it is checked again then.
  ColorSwatch* target = swatch();
  if (BlockedByModal(target)) return;
  QMetaObject::invokeMethod(
      target,
      [target] {
        if (!BlockedByModal(target)) emit target->clicked();
      },
      Qt::QueuedConnection);
}

void ColorSwatchAccessible::Install() { QAccessible::installFactory(ForSwatches); }

}  // namespace velunari
