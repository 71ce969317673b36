#include "x11_incr_transfers.h"

#include <QAbstractEventDispatcher>
#include <algorithm>
#include <exception>

#include "clipboard_log.h"
#include "shared_encoding.h"
#include "x11_connection.h"

namespace velunari {

std::unique_ptr<X11IncrTransfers> X11IncrTransfers::Connect() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const xcb_atom_t incr =
      xcb_connection_has_error(connection) == 0 ? x11::Atom(connection, "INCR") : XCB_NONE;
  if (incr == XCB_NONE) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::unique_ptr<X11IncrTransfers>(new X11IncrTransfers(connection, incr));
}

X11IncrTransfers::X11IncrTransfers(xcb_connection_t* connection, xcb_atom_t incr)
    : connection_(connection),
      incr_(incr),
      piece_bytes_(std::min(SharedEncoding::kPieceBytes, x11::LargestPropertyBytes(connection))),
      transfers_([this](const Key& key) { Erase(transfers_.all().find(key)); },
                 [this] { emit AllEnded(); }),
      events_(xcb_get_file_descriptor(connection), QSocketNotifier::Read) {
  connect(&events_, &QSocketNotifier::activated, this, &X11IncrTransfers::ReadEvents);
  // xcb reads events whenever it waits on the server, for a reply or for
  // room to write a piece, and keeps them queued where the notifier does
  // not see them: they are taken before the event loop sleeps.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          &X11IncrTransfers::ReadQueuedEvents);
}

X11IncrTransfers::~X11IncrTransfers() {
  // The server forgets the events this connection chose as it closes.
  xcb_disconnect(connection_);
}

unsigned X11IncrTransfers::Start(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
                                 std::shared_ptr<SharedEncoding> markup) {
  Cancel(requestor, property);
  // The reader's deletion of each piece is what asks for the next; its
  // window's end is what ends the transfer early.
  Watch(requestor);
  qCDebug(lcX11Incr) << "to window" << requestor << "property" << property
                     << "in pieces:" << markup->size() << "bytes";
  const Key key{requestor, property};
  Transfers::Transfer& transfer = transfers_.Start(key, std::move(markup));
  transfer.extra = type;
  const auto size = static_cast<std::uint32_t>(transfer.markup->size());
  const xcb_void_cookie_t announced =
      x11::PutProperty(connection_, requestor, property, incr_, 32, 1, &size);
  // Once the reader has been told, which the caller does next.
  QTimer::singleShot(0, this, [this, key] {
    const auto at = transfers_.all().find(key);
    if (at != transfers_.all().end() && !WriteAhead(at->second)) Erase(at);
  });
  return announced.sequence;
}

bool X11IncrTransfers::Announced(unsigned sequence) {
  return x11::Succeeded(connection_, xcb_void_cookie_t{sequence});
}

void X11IncrTransfers::Cancel(xcb_window_t requestor, xcb_atom_t property) {
  const auto at = transfers_.all().find({requestor, property});
  if (at != transfers_.all().end()) Erase(at);
}

void X11IncrTransfers::ReadEvents() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    const x11::ReplyPointer<xcb_generic_event_t> owned(event);
    Handle(*event);
  }
  if (xcb_connection_has_error(connection_) != 0) {
    events_.setEnabled(false);
    DropAll();
  }
}

void X11IncrTransfers::ReadQueuedEvents() {
  while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
    const x11::ReplyPointer<xcb_generic_event_t> owned(event);
    Handle(*event);
  }
}

void X11IncrTransfers::Handle(const xcb_generic_event_t& event) {
  const std::uint8_t kind = event.response_type & 0x7F;
  if (kind == XCB_PROPERTY_NOTIFY) {
    const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    const auto at = transfers_.all().find({notify.window, notify.atom});
    if (at != transfers_.all().end() && notify.state == XCB_PROPERTY_DELETE) {
      SendNext(at->first, at->second);
    }
  } else if (kind == XCB_DESTROY_NOTIFY) {
    DropWindow(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
  }
  // Errors of requests nobody checks (a window that went between two
  // pieces) end with the window's own destruction.
}

void X11IncrTransfers::SendNext(const Key& key, Transfers::Transfer& transfer) {
  // Written already, as a rule, while the reader took the last piece.
  if (!WriteAhead(transfer)) {
    Erase(transfers_.all().find(key));
    return;
  }
  const std::size_t left = transfer.markup->size() - transfer.sent;
  const std::size_t piece = std::min(left, piece_bytes_);
  // The last piece is empty: it tells the reader that the data is whole.
  const xcb_void_cookie_t put = x11::PutProperty(connection_, key.first, key.second, transfer.extra,
                                                 8, piece, transfer.markup->data() + transfer.sent);
  Transfers::Progressed(transfer, piece);
  qCDebug(lcX11Incr) << "to window" << key.first << "property" << key.second << ":" << piece
                     << "bytes, up to" << transfer.sent;
  if (piece == 0) {
    // Waited for, so that the server has it: the program may end as soon
    // as its last transfer has, and the piece be lost with the connection.
    x11::Succeeded(connection_, put);
    Erase(transfers_.all().find(key));
    return;
  }
  x11::Discard(connection_, put);
  xcb_flush(connection_);
  // The next piece, while the reader takes this one.
  if (!WriteAhead(transfer)) Erase(transfers_.all().find(key));
}

bool X11IncrTransfers::WriteAhead(Transfers::Transfer& transfer) {
  const std::size_t next = std::min(transfer.markup->size(), transfer.sent + piece_bytes_);
  try {
    return transfer.markup->WriteUpTo(next) >= next;
  } catch (const std::exception&) {
    return false;
  }
}

void X11IncrTransfers::Erase(Transfers::Map::iterator at) {
  const xcb_window_t window = at->first.first;
  qCDebug(lcX11Incr) << "to window" << window << "property" << at->first.second << "ended at"
                     << at->second.sent << "of" << at->second.markup->size() << "bytes";
  transfers_.End(at);
  if (!Watched(window)) Unwatch(window);
}

void X11IncrTransfers::DropWindow(xcb_window_t window) {
  Transfers::Map& all = transfers_.all();
  for (auto at = all.lower_bound({window, 0}); at != all.end() && at->first.first == window;) {
    Erase(at++);
  }
}

void X11IncrTransfers::DropAll() {
  while (!transfers_.all().empty()) Erase(transfers_.all().begin());
}

void X11IncrTransfers::Watch(xcb_window_t window) {
  if (Watched(window)) return;
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  x11::Discard(connection_, xcb_change_window_attributes_checked(connection_, window,
                                                                 XCB_CW_EVENT_MASK, &events));
}

void X11IncrTransfers::Unwatch(xcb_window_t window) {
  const std::uint32_t events = XCB_EVENT_MASK_NO_EVENT;
  x11::Discard(connection_, xcb_change_window_attributes_checked(connection_, window,
                                                                 XCB_CW_EVENT_MASK, &events));
  xcb_flush(connection_);
}

bool X11IncrTransfers::Watched(xcb_window_t window) const {
  const auto at = transfers_.all().lower_bound({window, 0});
  return at != transfers_.all().end() && at->first.first == window;
}

}  // namespace velunari
