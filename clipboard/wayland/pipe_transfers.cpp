#include "pipe_transfers.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>

#include "clipboard_log.h"
#include "shared_encoding.h"

namespace velunari {

PipeTransfers::PipeTransfers()
    : transfers_([this](int fd) { End(fd); }, [this] { emit AllEnded(); }) {}

PipeTransfers::~PipeTransfers() {
  for (const auto& [fd, transfer] : transfers_.all()) ::close(fd);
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
  auto& transfer = transfers_.Start(fd, std::move(markup));
  transfer.extra = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
  transfer.extra->setEnabled(false);
  connect(transfer.extra.get(), &QSocketNotifier::activated, this, [this, fd] { SendOn(fd); });
  SendOn(fd);
}

void PipeTransfers::SendOn(int fd) {
  const auto at = transfers_.all().find(fd);
  if (at == transfers_.all().end()) return;
  auto& transfer = at->second;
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
      transfer.extra->setEnabled(true);
      return;
    }
    if (taken <= 0) {
      End(fd);
      return;
    }
    transfers_.Progressed(transfer, static_cast<std::size_t>(taken));
  }
  // Closing the pipe tells the reader that the markup is whole.
  End(fd);
}

void PipeTransfers::End(int fd) {
  const auto at = transfers_.all().find(fd);
  qCDebug(lcWaylandClipboard) << "pipe" << fd << "ended at" << at->second.sent << "of"
                              << at->second.markup->size() << "bytes";
  // Its notifier may be the one that called: it goes once that is over.
  at->second.extra->setEnabled(false);
  at->second.extra.release()->deleteLater();
  ::close(fd);
  transfers_.End(at);
}

}  // namespace velunari
