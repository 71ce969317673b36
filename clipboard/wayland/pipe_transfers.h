#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

#include "transfers_under_way.h"

namespace velunari {

class SharedEncoding;

// The markup written to the pipes Wayland readers hand the program, one
// for each paste. Every pipe is written without blocking, as far as it
// takes, and again when it takes more, so that a reader that stops reading
// holds up no other. Each transfer keeps its own share of the markup: it
// goes on after the clipboard has passed to another program. The encoding
// is written a piece ahead of its first reader. A reader that takes nothing
// for SharedEncoding::kStalledReaderMs, or that closes its end, is dropped,
// and so is one whose next piece cannot be written (no memory on the way).
class PipeTransfers : public QObject {
  Q_OBJECT

 public:
  PipeTransfers();
  ~PipeTransfers() override;

  // Sends the encoded markup to the pipe, whose end fd this now owns and
  // closes once the markup is sent or the reader dropped.
  void Start(int fd, std::shared_ptr<SharedEncoding> markup);

  // Safe to ask from any thread; the rest is for the thread this lives on.
  bool InProgress() const { return transfers_.InProgress(); }

 signals:
  // The last transfer in progress has ended, whole or dropped.
  void AllEnded();

 private:
  // Tells when the pipe takes more.
  using Writable = std::unique_ptr<QSocketNotifier>;

  // Writes on until the pipe is full or the markup sent; ends the transfer
  // when it is whole or cannot go on.
  void SendOn(int fd);
  void End(int fd);

  TransfersUnderWay<int, Writable> transfers_;  // by the pipe's end
};

}  // namespace velunari
