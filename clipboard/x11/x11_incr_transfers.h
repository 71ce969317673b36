#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <QSocketNotifier>
#include <cstddef>
#include <memory>
#include <utility>

#include "transfers_under_way.h"

namespace velunari {

class SharedEncoding;

// The selection data too large for one X request, sent in pieces (ICCCM's
// INCR): the reader deletes each piece from its property, and the next one
// follows, until an empty piece ends the transfer. Each transfer is told
// apart by its window and property, so one reader may take several targets
// at once, and keeps its own share of the markup: it goes on after the
// clipboard has passed to another program. Each piece is written while the
// reader takes the one before, so that the first reader of an encoding
// waits for little more than its first piece to be written. A reader that
// takes no piece for SharedEncoding::kStalledReaderMs, or whose window goes,
// is dropped, and so is one whose next piece cannot be written (no memory on
// the way).
//
// The transfers have a connection to the X server of their own. Which
// events a window sends is chosen per connection: on Qt's, Qt's own
// transfers in pieces (the text box's primary selection) choose them too,
// and the end of either kind would silence the other on a reader's window
// that takes both at once.
class X11IncrTransfers : public QObject {
  Q_OBJECT

 public:
  // Connected to the display Qt runs on ($DISPLAY); nothing when it cannot
  // be reached.
  static std::unique_ptr<X11IncrTransfers> Connect();
  ~X11IncrTransfers() override;

  // Starts sending the encoded markup to the requestor's property: writes
  // the INCR announcement and, while the reader takes it, the first piece.
  // Replaces a transfer to the same property. Gives the sequence number of
  // the announcement, a checked request: the caller tells the reader only
  // once Announced() says it is there, and cancels otherwise.
  unsigned Start(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
                 std::shared_ptr<SharedEncoding> markup);
  // Waits for the server's verdict on an announcement.
  bool Announced(unsigned sequence);
  void Cancel(xcb_window_t requestor, xcb_atom_t property);

  bool InProgress() const { return transfers_.InProgress(); }

 signals:
  // The last transfer in progress has ended, whole or dropped.
  void AllEnded();

 private:
  using Key = std::pair<xcb_window_t, xcb_atom_t>;  // window and property
  // The property's type, the target's.
  using Transfers = TransfersUnderWay<Key, xcb_atom_t>;

  X11IncrTransfers(xcb_connection_t* connection, xcb_atom_t incr);

  // Takes every event the server has sent, and what xcb has queued.
  void ReadEvents();
  // Takes what xcb has queued, reading nothing.
  void ReadQueuedEvents();
  void Handle(const xcb_generic_event_t& event);
  void SendNext(const Key& key, Transfers::Transfer& transfer);
  // Whether the markup is written as far as the piece after the one sent,
  // writing it now if need be.
  bool WriteAhead(Transfers::Transfer& transfer);
  void Erase(Transfers::Map::iterator at);
  void DropWindow(xcb_window_t window);
  void DropAll();
  void Watch(xcb_window_t window);
  void Unwatch(xcb_window_t window);
  bool Watched(xcb_window_t window) const;

  xcb_connection_t* connection_;
  xcb_atom_t incr_;
  std::size_t piece_bytes_;
  Transfers transfers_;
  QSocketNotifier events_;
};

}  // namespace velunari
