#include "selection_request_guard.h"

#include <QCoreApplication>

#include "x11_connection.h"

namespace velunari {
namespace {

// More pairs than any real program asks for in one request; a longer list is
// refused rather than read.
constexpr std::uint32_t kMostAtoms = 4096;

// The MULTIPLE property must hold an even number of 32-bit atoms.
bool IsWellFormedMultiple(xcb_connection_t* connection, const xcb_selection_request_event_t& r) {
  if (r.property == XCB_NONE) return false;
  const x11::ReplyPointer<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, r.requestor, r.property,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, kMostAtoms),
                             nullptr));
  return reply != nullptr && reply->format == 32 && reply->bytes_after == 0 &&
         reply->value_len % 2 == 0;
}

// The answer to a request that cannot be met: no property.
void Refuse(xcb_connection_t* connection, const xcb_selection_request_event_t& r) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = r.time;
  notify.requestor = r.requestor;
  notify.selection = r.selection;
  notify.target = r.target;
  notify.property = XCB_NONE;
  xcb_send_event(connection, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  xcb_flush(connection);
}

}  // namespace

std::unique_ptr<SelectionRequestGuard> SelectionRequestGuard::ForThisPlatform() {
  xcb_connection_t* connection = x11::Connection();
  if (connection == nullptr) return nullptr;
  const xcb_atom_t multiple = x11::Atom(connection, "MULTIPLE");
  if (multiple == XCB_NONE) return nullptr;
  std::unique_ptr<SelectionRequestGuard> guard(new SelectionRequestGuard(connection, multiple));
  QCoreApplication::instance()->installNativeEventFilter(guard.get());
  return guard;
}

SelectionRequestGuard::SelectionRequestGuard(xcb_connection_t* connection, unsigned multiple_atom)
    : connection_(connection), multiple_atom_(multiple_atom) {}

SelectionRequestGuard::~SelectionRequestGuard() {
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

bool SelectionRequestGuard::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) return false;
  const auto& request = *static_cast<const xcb_selection_request_event_t*>(message);
  if (request.target != multiple_atom_ || IsWellFormedMultiple(connection_, request)) {
    return false;
  }
  Refuse(connection_, request);
  return true;
}

}  // namespace velunari
