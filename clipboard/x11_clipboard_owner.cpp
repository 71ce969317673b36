/*
 * Asks the X server afresh at each call which window holds the clipboard, and compares it with
 * this program's own.
 */
#include "x11_clipboard_owner.h"

#include "x11_connection.h"

namespace velunari {

std::optional<bool> X11OwnsClipboard() {
  xcb_connection_t* connection = x11::Connection();
  if (connection == nullptr) return std::nullopt;
  const xcb_atom_t clipboard = x11::Atom(connection, "CLIPBOARD");
  if (clipboard == XCB_NONE) return false;
  const x11::ReplyPointer<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, clipboard), nullptr));
  // A missing reply counts as not owning; nothing is returned only without a connection.
  return owner != nullptr && x11::IsOurs(connection, owner->owner);
}

}  // namespace velunari
