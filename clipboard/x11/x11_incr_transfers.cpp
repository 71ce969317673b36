/*
 * Sends large selection data to other X clients piece by piece, at the pace of the readers. Start
 * announces the size and records the transfer; each deletion of the property that Handle is given
 * makes SendNext write one more piece. A transfer that finishes, fails, stalls or is cancelled
 * goes through Erase, which also stops watching the window and, after the last one, stops the
 * timer and emits AllEnded. The class reads no events itself: its owner must pass them to Handle.
 */
#include "x11_incr_transfers.h"

#include <algorithm>
#include <exception>

#include "shared_encoding.h"
#include "x11_connection.h"

namespace velunari {
X11IncrTransfers::X11IncrTransfers(xcb_connection_t* connection)
    : connection_(connection),
      piece_bytes_(std::min(SharedEncoding::kPieceBytes, x11::LargestPropertyBytes(connection))) {
  // Only while something is being sent: a waiting program sleeps.
  stall_check_.setInterval(1000);
  connect(&stall_check_, &QTimer::timeout, this, &X11IncrTransfers::DropStalled);
}

X11IncrTransfers::~X11IncrTransfers() {
  for (const auto& [key, transfer] : transfers_) Unwatch(key.first);
  xcb_flush(connection_);
}

unsigned X11IncrTransfers::Start(unsigned requestor, unsigned property, unsigned type,
                                 std::shared_ptr<SharedEncoding> markup) {
  // Must come before Watch: erasing the window's only transfer also clears its event mask, which
  // Watch then selects again.
  Cancel(requestor, property);
  // The reader's deletion of each piece is what asks for the next; its
  // window's end is what ends the transfer early.
  Watch(requestor);
  Transfer transfer;
  transfer.type = type;
  transfer.markup = std::move(markup);
  transfer.since_progress.start();
  const auto size = static_cast<std::uint32_t>(transfer.markup->size());
  const xcb_void_cookie_t announced = x11::PutProperty(
      connection_, requestor, property, x11::Atom(connection_, "INCR"), 32, 1, &size);
  const Key key{requestor, property};
  transfers_.insert_or_assign(key, std::move(transfer));
  stall_check_.start();
  // Once the reader has been told, which the caller does next.
  QTimer::singleShot(0, this, [this, key] {
    // Looked up again by key, since the transfer may have been cancelled or replaced before the
    // event loop gets here, and a kept reference would dangle.
    const auto at = transfers_.find(key);
    if (at != transfers_.end() && !WriteAhead(at->second)) Erase(at);
  });
  return announced.sequence;
}

void X11IncrTransfers::Cancel(unsigned requestor, unsigned property) {
  const auto at = transfers_.find({requestor, property});
  if (at != transfers_.end()) Erase(at);
}

bool X11IncrTransfers::Handle(const xcb_generic_event_t& event) {
  const std::uint8_t kind = event.response_type & 0x7F;
  if (kind == XCB_PROPERTY_NOTIFY) {
    const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    const auto at = transfers_.find({notify.window, notify.atom});
    if (at == transfers_.end()) return false;
    // Our own writes to the property are reported too, as new values; they are consumed without
    // sending anything.
    if (notify.state == XCB_PROPERTY_DELETE) SendNext(at->first, at->second);
    return true;
  }
  if (kind == XCB_DESTROY_NOTIFY) {
    const auto& destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
    if (!Watched(destroyed.window)) return false;
    DropWindow(destroyed.window);
    return true;
  }
  return false;
}

// Both references point into the map's own entry, so neither may be used after Erase.
void X11IncrTransfers::SendNext(const Key& key, Transfer& transfer) {
  // Written already, as a rule, while the reader took the last piece.
  if (!WriteAhead(transfer)) {
    Erase(transfers_.find(key));
    return;
  }
  const std::size_t left = transfer.markup->size() - transfer.sent;
  // With 250 bytes and pieces of 100, the deletions bring 100, 100, 50 and then 0 bytes; the 0
  // ends the transfer.
  const std::size_t piece = std::min(left, piece_bytes_);
  // The last piece is empty: it tells the reader that the data is whole.
  x11::Discard(connection_, x11::PutProperty(connection_, key.first, key.second, transfer.type, 8,
                                             piece, transfer.markup->data() + transfer.sent));
  xcb_flush(connection_);
  // Restarted only here, after a deletion, so the time measured is the reader's silence.
  transfer.since_progress.restart();
  if (piece == 0) {
    Erase(transfers_.find(key));
    return;
  }
  transfer.sent += piece;
  // The next piece, while the reader takes this one.
  if (!WriteAhead(transfer)) Erase(transfers_.find(key));
}

bool X11IncrTransfers::WriteAhead(Transfer& transfer) {
  // Capped at the end of the data: with 200 of 250 bytes sent and pieces of 100, it asks for 250,
  // not 300. Once everything is sent it asks for the size itself, so the empty last piece passes
  // too.
  const std::size_t next = std::min(transfer.markup->size(), transfer.sent + piece_bytes_);
  try {
    return transfer.markup->WriteUpTo(next) >= next;
  } catch (const std::exception&) {
    return false;
  }
}

void X11IncrTransfers::Erase(std::map<Key, Transfer>::iterator at) {
  // Copied first, because the iterator is dead after the erase. The window stays watched while
  // another property of it still has a transfer.
  const unsigned window = at->first.first;
  transfers_.erase(at);
  if (!Watched(window)) Unwatch(window);
  if (transfers_.empty()) {
    stall_check_.stop();
    emit AllEnded();
  }
}

void X11IncrTransfers::DropWindow(unsigned window) {
  // Keys are ordered by window first, so all transfers of one window lie side by side, from
  // property 0 up.
  for (auto at = transfers_.lower_bound({window, 0});
       at != transfers_.end() && at->first.first == window;) {
    // The iterator steps on before its entry goes; erasing from a map leaves the other iterators
    // valid.
    Erase(at++);
  }
}

void X11IncrTransfers::DropStalled() {
  for (auto at = transfers_.begin(); at != transfers_.end();) {
    if (at->second.since_progress.hasExpired(SharedEncoding::kStalledReaderMs)) {
      Erase(at++);
    } else {
      ++at;
    }
  }
}

void X11IncrTransfers::Watch(unsigned window) {
  // Judged by the transfers recorded, so Start has to call this before it inserts its own;
  // otherwise the window would seem watched already and no events would be selected.
  if (Watched(window)) return;
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  x11::Discard(connection_, xcb_change_window_attributes_checked(connection_, window,
                                                                 XCB_CW_EVENT_MASK, &events));
}

void X11IncrTransfers::Unwatch(unsigned window) {
  const std::uint32_t events = XCB_EVENT_MASK_NO_EVENT;
  x11::Discard(connection_, xcb_change_window_attributes_checked(connection_, window,
                                                                 XCB_CW_EVENT_MASK, &events));
  xcb_flush(connection_);
}

bool X11IncrTransfers::Watched(unsigned window) const {
  const auto at = transfers_.lower_bound({window, 0});
  return at != transfers_.end() && at->first.first == window;
}

}  // namespace velunari
