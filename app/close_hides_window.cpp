#include "close_hides_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#ifdef VELUNARI_X11
#include "x11_window_manager.h"
#endif

namespace velunari {
namespace {

// Longer than a frame of any display, and than Qt's own wait for a frame.
constexpr int kLastFrameMs = 120;
// How long a window manager is given to let go of the hidden window.
constexpr int kWithdrawalMs = 1000;
constexpr int kWithdrawalPollMs = 10;

// Whether a window manager still has the hidden window; only X11's tells.
bool StillManaged(const QWidget& window) {
#ifdef VELUNARI_X11
  return X11WindowStillManaged(window).value_or(false);
#else
  (void)window;
  return false;
#endif
}

}  // namespace

CloseHidesWindow::CloseHidesWindow(QWidget& window) : window_(window) {
  window_.installEventFilter(this);
}

bool CloseHidesWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_ || event->type() != QEvent::Close) return false;
  // Refused, the close leaves the platform window to Qt alone.
  event->ignore();
  if (closing_) return true;
  closing_ = true;
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    Hide();
    return true;
  }
  // On Wayland the surface goes only once the frame last drawn has been
  // shown: nothing is drawn any more, and the compositor's answer to that
  // frame has had time to come.
  window_.setUpdatesEnabled(false);
  QTimer::singleShot(kLastFrameMs, this, &CloseHidesWindow::Hide);
  return true;
}

void CloseHidesWindow::Hide() {
  window_.hide();
  window_.setUpdatesEnabled(true);
  withdrawal_.start();
  WaitForWithdrawal();
}

void CloseHidesWindow::WaitForWithdrawal() {
  if (StillManaged(window_) && !withdrawal_.hasExpired(kWithdrawalMs)) {
    QTimer::singleShot(kWithdrawalPollMs, this, &CloseHidesWindow::WaitForWithdrawal);
    return;
  }
  closing_ = false;
  emit Closed();
}

}  // namespace velunari
