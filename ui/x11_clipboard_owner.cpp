/*
 * Asks the X server which window owns the CLIPBOARD selection and tells whether it belongs to this
 * program's own connection. The result is empty when Qt is not running on X11, and false when
 * nobody owns the selection or a request fails.
 */
#include "x11_clipboard_owner.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace velunari {
namespace {

// xcb allocates replies with malloc, so unique_ptr must release them with free and not delete.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

}  // namespace

std::optional<bool> X11OwnsClipboard() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  // The 0 has the atom created if it does not exist yet; 9 is the name's length without a
  // terminator.
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> clipboard(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr));
  if (clipboard == nullptr) return false;
  const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> owner(
      xcb_get_selection_owner_reply(connection,
                                    xcb_get_selection_owner(connection, clipboard->atom), nullptr));
  if (owner == nullptr || owner->owner == XCB_NONE) return false;
  // The server hands each client the ids of one range: a window in ours is
  // one of ours.
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // With base 0x04a00000 and mask 0x001fffff, owner 0x04a0000b reduces to the base and is ours;
  // 0x04c00003 reduces to 0x04c00000 and is not.
  return (owner->owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

}  // namespace velunari
