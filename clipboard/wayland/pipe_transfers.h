#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>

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
  bool InProgress() const { return in_progress_; }

 signals:
  // The last transfer in progress has ended, whole or dropped.
  void AllEnded();

 private:
  struct Transfer {
    std::shared_ptr<SharedEncoding> markup;
    std::size_t sent = 0;
    QElapsedTimer since_progress;
    std::unique_ptr<QSocketNotifier> writable;
  };

  // Writes on until the pipe is full or the markup sent; ends the transfer
  // when it is whole or cannot go on.
  void SendOn(int fd);
  void End(int fd);
  void DropStalled();

  std::map<int, Transfer> transfers_;  // by the pipe's end
  std::atomic<bool> in_progress_ = false;
  QTimer stall_check_;
};

}  // namespace velunari
