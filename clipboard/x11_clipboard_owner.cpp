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
  if (owner == nullptr || owner->owner == XCB_NONE) return false;
  // The server hands each client the ids of one range: a window in ours is
  // one of ours.
  const xcb_setup_t* setup = xcb_get_setup(connection);
  return (owner->owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

}  // namespace velunari
