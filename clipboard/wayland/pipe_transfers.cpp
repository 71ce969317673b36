#include "pipe_transfers.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>

#include "shared_encoding.h"

namespace velunari {
PipeTransfers::PipeTransfers() {
  // Only while something is being sent: a waiting program sleeps.
  stall_check_.setInterval(1000);
  connect(&stall_check_, &QTimer::timeout, this, &PipeTransfers::DropStalled);
}

PipeTransfers::~PipeTransfers() {
  for (const auto& [fd, transfer] : transfers_) ::close(fd);
}

void PipeTransfers::Start(int fd, std::shared_ptr<SharedEncoding> markup) {
  // A reader that closes its end early must end its transfer alone: the
  // write then fails with EPIPE rather than ending the process.
  ::signal(SIGPIPE, SIG_IGN);
  const int flags = ::fcntl(fd, F_GETFL);
  if (markup == nullptr || flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    ::close(fd);
    return;
  }
  Transfer& transfer = transfers_[fd];
  in_progress_ = true;
  transfer.markup = std::move(markup);
  transfer.since_progress.start();
  transfer.writable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
  transfer.writable->setEnabled(false);
  connect(transfer.writable.get(), &QSocketNotifier::activated, this, [this, fd] { SendOn(fd); });
  stall_check_.start();
  SendOn(fd);
}

void PipeTransfers::SendOn(int fd) {
  const auto at = transfers_.find(fd);
  if (at == transfers_.end()) return;
  Transfer& transfer = at->second;
  SharedEncoding& markup = *transfer.markup;
  while (transfer.sent < markup.size()) {
    std::size_t written = 0;
    try {
      written =
          markup.WriteUpTo(std::min(markup.size(), transfer.sent + SharedEncoding::kPieceBytes));
    } catch (const std::exception&) {
      End(fd);
      return;
    }
    const ssize_t taken = ::write(fd, markup.data() + transfer.sent, written - transfer.sent);
    if (taken < 0 && errno == EINTR) continue;
    if (taken < 0 && errno == EAGAIN) {
      // The pipe is full: on when the reader has taken some.
      transfer.writable->setEnabled(true);
      return;
    }
    if (taken <= 0) {
      End(fd);
      return;
    }
    transfer.sent += static_cast<std::size_t>(taken);
    transfer.since_progress.restart();
  }
  // Closing the pipe tells the reader that the markup is whole.
  End(fd);
}

void PipeTransfers::End(int fd) {
  const auto at = transfers_.find(fd);
  // Its notifier may be the one that called: it goes once that is over.
  at->second.writable->setEnabled(false);
  at->second.writable.release()->deleteLater();
  transfers_.erase(at);
  ::close(fd);
  in_progress_ = !transfers_.empty();
  if (transfers_.empty()) {
    stall_check_.stop();
    emit AllEnded();
  }
}

void PipeTransfers::DropStalled() {
  for (auto at = transfers_.begin(); at != transfers_.end();) {
    const int fd = at->first;
    const bool stalled = at->second.since_progress.hasExpired(SharedEncoding::kStalledReaderMs);
    ++at;
    if (stalled) End(fd);
  }
}

}  // namespace velunari
