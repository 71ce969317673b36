#include "close_hides_window.h"

#include <QEvent>
#include <QWidget>

namespace velunari {

CloseHidesWindow::CloseHidesWindow(QWidget& window) : window_(window) {
  window_.installEventFilter(this);
}

bool CloseHidesWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_ || event->type() != QEvent::Close) return false;
  // Refused, the close leaves the platform window to Qt alone.
  event->ignore();
  window_.hide();
  emit Closed();
  return true;
}

}  // namespace velunari
