#include "standard_streams.h"

#include <malloc.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velunari {

void PrepareToPrint() {
  // A reader that stops early (`| head`) ends the program by SIGPIPE, as
  // it ends cat, grep and seq: quietly, the shell seeing 141, which `set -o
  // pipefail` counts as a failure just as it does for them, and which tells
  // a script that the output did not all arrive. Where the caller ignored
  // SIGPIPE, the write fails with EPIPE instead and is reported with
  // status 1, as cat reports it then.
  // --print's threads share the program's malloc arena: one of their own
  // would take 64 MiB of address space each, a gigabyte for 16 threads
  // under an address-space limit, and they ask for little (their buffers
  // are kept).
  ::mallopt(M_ARENA_MAX, 1);
}

std::ptrdiff_t ReadInput(int fd, char* out, std::size_t size) { return ::read(fd, out, size); }

bool InputReadable(int fd, int timeout_ms) {
  pollfd input{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&input, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

std::ptrdiff_t WriteOutput(int fd, std::string_view bytes, bool) {
  return ::write(fd, bytes.data(), bytes.size());
}

void PrintText(std::FILE* stream, const QString& text) {
  std::fputs(text.toUtf8().constData(), stream);
}

void PrintErrorWithoutMemory(const char* utf8) noexcept {
  for (std::size_t left = std::strlen(utf8); left > 0;) {
    const ssize_t put = ::write(STDERR_FILENO, utf8, left);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    utf8 += put;
    left -= static_cast<std::size_t>(put);
  }
}

InputWait::InputWait() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

InputWait::~InputWait() {
  if (wake_ >= 0) ::close(wake_);
}

InputWait::Ended InputWait::Until(int fd) {
  pollfd waits[] = {{fd, POLLIN, 0}, {wake_, POLLIN, 0}};
  const int ready = ::poll(waits, 2, -1);
  const int error = errno;
  eventfd_t wakes = 0;
  ::eventfd_read(wake_, &wakes);  // non-blocking: none, or all at once
  if (ready > 0 && waits[0].revents != 0) return Ended::kReadable;
  if (ready < 0 && error != EINTR) return Ended::kFailed;
  return Ended::kWoken;
}

void InputWait::Wake() { ::eventfd_write(wake_, 1); }

}  // namespace velunari
