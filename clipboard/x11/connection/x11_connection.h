#pragma once

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

// Qt's own connection to the X server, for the few requests the clipboard
// makes itself.
namespace velunari::x11 {

// The connection, or nothing when the program does not run on X11.
inline xcb_connection_t* Connection() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

// A reply of the server, freed as xcb asks.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

// The atom of that name, or XCB_NONE.
inline xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply != nullptr ? reply->atom : XCB_NONE;
}

// The largest property one ChangeProperty request can carry. Larger data
// goes out in pieces (INCR).
inline std::size_t LargestPropertyBytes(xcb_connection_t* connection) {
  // The request's header, with the four bytes a big request adds.
  constexpr std::size_t kHeader = sizeof(xcb_change_property_request_t) + 4;
  return std::size_t{xcb_get_maximum_request_length(connection)} * 4 - kHeader;
}

// Whether the window is one of this program's: the server hands each client
// the ids of one range.
inline bool IsOurs(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  return window != XCB_NONE && (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Sets a property on another client's window. The error, if the window or
// the property's name is no more (or never was), comes back to the caller
// instead of going to Qt's log: check it with Succeeded, or drop it with
// xcb_discard_reply.
inline xcb_void_cookie_t PutProperty(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
                                     std::size_t count, const void* data) {
  return xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, window, property, type,
                                     format, static_cast<std::uint32_t>(count), data);
}

// Waits for the server's verdict on a checked request.
inline bool Succeeded(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
  xcb_generic_error_t* error = xcb_request_check(connection, cookie);
  std::free(error);
  return error == nullptr;
}

inline void Discard(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
  xcb_discard_reply(connection, cookie.sequence);
}

// Answers a selection request: the data is in `property`, or, with
// XCB_NONE, the request is refused.
inline void Notify(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                   xcb_atom_t property) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = property;
  xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  xcb_flush(connection);
}

}  // namespace velunari::x11
