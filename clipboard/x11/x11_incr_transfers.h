#pragma once

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <map>
#include <memory>
#include <utility>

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
class X11IncrTransfers : public QObject {
  Q_OBJECT

 public:
  explicit X11IncrTransfers(xcb_connection_t* connection);
  ~X11IncrTransfers() override;

  // Starts sending the encoded markup to the requestor's property: writes
  // the INCR announcement and, while the reader takes it, the first piece.
  // Gives the sequence number of the announcement, a checked request: if it
  // fails, the caller cancels. Replaces a transfer to the same property.
  unsigned Start(unsigned requestor, unsigned property, unsigned type,
                 std::shared_ptr<SharedEncoding> markup);
  void Cancel(unsigned requestor, unsigned property);

  // Takes the events of the transfers' properties and windows; true when
  // the event was one of theirs.
  bool Handle(const xcb_generic_event_t& event);

  bool InProgress() const { return !transfers_.empty(); }

 signals:
  // The last transfer in progress has ended, whole or dropped.
  void AllEnded();

 private:
  struct Transfer {
    unsigned type = 0;
    std::shared_ptr<SharedEncoding> markup;
    std::size_t sent = 0;
    QElapsedTimer since_progress;
  };
  using Key = std::pair<unsigned, unsigned>;  // window and property

  void SendNext(const Key& key, Transfer& transfer);
  // Whether the markup is written as far as the piece after the one sent,
  // writing it now if need be.
  bool WriteAhead(Transfer& transfer);
  void Erase(std::map<Key, Transfer>::iterator at);
  void DropWindow(unsigned window);
  void DropStalled();
  void Watch(unsigned window);
  void Unwatch(unsigned window);
  bool Watched(unsigned window) const;

  xcb_connection_t* connection_;
  std::size_t piece_bytes_;
  std::map<Key, Transfer> transfers_;
  QTimer stall_check_;
};

}  // namespace velunari
