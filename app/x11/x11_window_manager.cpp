/*
 * Asks the X server for the window's WM_STATE, waiting for the reply, and takes a missing property
 * or a failed request as no longer managed.
 */
#include "x11_window_manager.h"

#include <QWidget>

#include "x11_connection.h"

namespace velunari {

std::optional<bool> X11WindowStillManaged(const QWidget& window) {
  xcb_connection_t* connection = x11::Connection();
  if (connection == nullptr) return std::nullopt;
  const xcb_atom_t wm_state = x11::Atom(connection, "WM_STATE");
  const x11::ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), wm_state, wm_state,
                       0, 1),
      nullptr));
  // A property that is not set has type XCB_NONE; the value read below needs 4 bytes.
  if (reply == nullptr || reply->type == XCB_NONE ||
      xcb_get_property_value_length(reply.get()) < 4) {
    return false;
  }
  // WithdrawnState is 0.
  return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) != 0;
}

}  // namespace velunari
