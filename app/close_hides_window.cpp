#include "close_hides_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "x11_connection.h"

namespace velunari {
namespace {

// Longer than a frame of any display, and than Qt's own wait for a frame.
constexpr int kLastFrameMs = 120;
// How long a window manager is given to let go of the hidden window.
constexpr int kWithdrawalMs = 1000;
constexpr int kWithdrawalPollMs = 10;

// Whether the window manager still manages the X11 window: it keeps
// WM_STATE on the window until it has let go of it (ICCCM 4.1.4), taking its
// frame down.
bool StillManaged(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_atom_t wm_state = x11::Atom(connection, "WM_STATE");
  const x11::ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, wm_state, wm_state, 0, 1), nullptr));
  if (reply == nullptr || reply->type == XCB_NONE ||
      xcb_get_property_value_length(reply.get()) < 4) {
    return false;
  }
  // WithdrawnState is 0.
  return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) != 0;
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
  if (xcb_connection_t* connection = x11::Connection()) {
    withdrawal_.start();
    WaitForWithdrawal(connection);
    return;
  }
  closing_ = false;
  emit Closed();
}

void CloseHidesWindow::WaitForWithdrawal(xcb_connection_t* connection) {
  if (StillManaged(connection, static_cast<xcb_window_t>(window_.winId())) &&
      !withdrawal_.hasExpired(kWithdrawalMs)) {
    QTimer::singleShot(kWithdrawalPollMs, this,
                       [this, connection] { WaitForWithdrawal(connection); });
    return;
  }
  closing_ = false;
  emit Closed();
}

}  // namespace velunari
