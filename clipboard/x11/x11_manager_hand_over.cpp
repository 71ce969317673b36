#include "x11_manager_hand_over.h"

#include <QCoreApplication>

#include "clipboard_log.h"
#include "x11_connection.h"

namespace velunari {
namespace {

// As long as Qt itself waits for a manager at exit.
constexpr int kAnswerTimeoutMs = 5000;

bool ManagerIsThere(xcb_connection_t* connection) {
  const xcb_atom_t manager = x11::Atom(connection, "CLIPBOARD_MANAGER");
  if (manager == XCB_NONE) return false;
  const x11::ReplyPointer<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, manager), nullptr));
  return owner != nullptr && owner->owner != XCB_NONE;
}

}  // namespace

std::unique_ptr<X11ManagerHandOver> X11ManagerHandOver::Start(std::size_t largest_bytes) {
  xcb_connection_t* connection = x11::Connection();
  if (connection == nullptr || !ManagerIsThere(connection) ||
      // Data larger than one request goes out in pieces (INCR), which a
      // manager saving the clipboard is not known to read; Qt's own
      // hand-over never sends it at all.
      largest_bytes > x11::LargestPropertyBytes(connection)) {
    return nullptr;
  }
  const xcb_atom_t manager = x11::Atom(connection, "CLIPBOARD_MANAGER");
  const xcb_atom_t save_targets = x11::Atom(connection, "SAVE_TARGETS");
  const xcb_atom_t property = x11::Atom(connection, "VELUNARI_SAVE_TARGETS");
  if (save_targets == XCB_NONE || property == XCB_NONE) return nullptr;

  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t requestor = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
  std::unique_ptr<X11ManagerHandOver> hand_over(
      new X11ManagerHandOver(connection, requestor, manager, save_targets, property));
  QCoreApplication::instance()->installNativeEventFilter(hand_over.get());
  // The property does not exist on the new window: the manager saves every
  // target the clipboard offers.
  qCDebug(lcX11HandOver) << "asking the clipboard manager to take" << largest_bytes
                         << "bytes at most";
  xcb_convert_selection(connection, requestor, manager, save_targets, property, XCB_CURRENT_TIME);
  xcb_flush(connection);
  return hand_over;
}

X11ManagerHandOver::X11ManagerHandOver(xcb_connection_t* connection, xcb_window_t requestor,
                                       xcb_atom_t manager, xcb_atom_t save_targets,
                                       xcb_atom_t property)
    : connection_(connection),
      requestor_(requestor),
      manager_(manager),
      save_targets_(save_targets),
      property_(property) {
  timeout_.setSingleShot(true);
  connect(&timeout_, &QTimer::timeout, this, [this] { Finish(false); });
  timeout_.start(kAnswerTimeoutMs);
}

X11ManagerHandOver::~X11ManagerHandOver() {
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  xcb_destroy_window(connection_, requestor_);
  xcb_flush(connection_);
}

bool X11ManagerHandOver::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) return false;
  const auto& notify = *static_cast<const xcb_selection_notify_event_t*>(message);
  if (notify.requestor != requestor_) return false;
  // Only the manager's answer to this request counts: kept in the request's
  // property, or refused. Anything else sent to the window is no answer.
  if (notify.selection == manager_ && notify.target == save_targets_ &&
      (notify.property == property_ || notify.property == XCB_NONE)) {
    Finish(notify.property != XCB_NONE);
  }
  return true;
}

void X11ManagerHandOver::Finish(bool kept) {
  if (finished_) return;
  finished_ = true;
  timeout_.stop();
  qCDebug(lcX11HandOver) << (kept ? "the manager took the clipboard" : "the manager did not");
  emit Finished(kept);
}

}  // namespace velunari
