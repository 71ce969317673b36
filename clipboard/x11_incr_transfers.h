#pragma once

#include <xcb/xcb.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <map>
#include <utility>

namespace velunari {

// The selection data too large for one X request, sent in pieces (ICCCM's
// INCR): the reader deletes each piece from its property, and the next one
// follows, until an empty piece ends the transfer. Each transfer is told
// apart by its window and property, so one reader may take several forms at
// once, and keeps its own share of the bytes: it goes on after the clipboard
// has passed to another program. A reader that takes no piece for
// kStalledMs, or whose window goes, is dropped.
class X11IncrTransfers : public QObject {
  Q_OBJECT

 public:
  static constexpr int kStalledMs = 5000;

  explicit X11IncrTransfers(xcb_connection_t* connection);
  ~X11IncrTransfers() override;

  // Starts sending bytes to the requestor's property: writes the INCR
  // announcement and waits for the reader to take it. Gives the sequence
  // number of that write, a checked request: if it fails, the caller
  // cancels. Replaces a transfer to the same property.
  unsigned Start(unsigned requestor, unsigned property, unsigned type, QByteArray bytes);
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
    QByteArray bytes;
    std::size_t sent = 0;
    QElapsedTimer since_progress;
  };
  using Key = std::pair<unsigned, unsigned>;  // window and property

  void SendNext(const Key& key, Transfer& transfer);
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
