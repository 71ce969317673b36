#include "input_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "standard_streams.h"

namespace velunari {
namespace {

// Large enough that reading costs little beside writing the markup.
constexpr std::size_t kBlockBytes = 1 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

InputLines::InputLines(int fd, Waiting waiting)
    : fd_(fd),
      waiting_(std::move(waiting)),
      capacity_(kBlockBytes),
      block_(static_cast<char*>(std::malloc(kBlockBytes)), &std::free) {
  if (block_ == nullptr) throw std::bad_alloc();
}

std::optional<std::string_view> InputLines::Next() {
  const std::optional<std::string_view> line = NextLines(0);
  if (!line) return std::nullopt;
  ++number_;
  return WithoutLineEnd(*line);
}

std::optional<std::string_view> InputLines::NextLines(std::size_t bytes) {
  too_long_ = false;
  for (;;) {
    if (StartSeen()) {
      const void* feed = std::memchr(block_.get() + scanned_, '\n', end_ - scanned_);
      if (feed != nullptr || (at_end_ && (begin_ < end_ || passing_over_))) {
        const char* lines = block_.get() + begin_;
        const std::size_t held = end_ - begin_;
        // The first line, then as many as follow it whole within `bytes`:
        // up to the last line feed there, or to the end of the input.
        std::size_t length =
            feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - lines) + 1
                            : held;
        too_long_ = passing_over_;
        passing_over_ = false;
        if (!too_long_ && length <= bytes) {
          length = at_end_ && held <= bytes
                       ? held
                       : std::string_view(lines, std::min(bytes, held)).rfind('\n') + 1;
        }
        begin_ += length;
        scanned_ = begin_;
        return too_long_ ? std::string_view() : std::string_view(lines, length);
      }
      scanned_ = end_;
    }
    if (at_end_ || stopped_ || error_ != 0) return std::nullopt;
    ReadMore();
  }
}

bool InputLines::StartSeen() {
  if (start_seen_) return true;
  const std::string_view start(block_.get(), end_);
  if (start.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(start) && !at_end_) {
    return false;
  }
  start_seen_ = true;
  if (start.starts_with(kByteOrderMark)) begin_ = scanned_ = kByteOrderMark.size();
  return true;
}

void InputLines::ReadMore() {
  // Little room left after the lines not yet given: they move to the
  // front, and when the line they end with fills more than half the block
  // (a long line), the block grows to twice its size. A line the memory
  // left has no room for is passed over, its bytes dropped as they come.
  if (capacity_ - end_ < capacity_ / 4) {
    if (passing_over_) {
      begin_ = 0;
      end_ = 0;
    } else {
      const std::size_t held = end_ - begin_;
      std::memmove(block_.get(), block_.get() + begin_, held);
      begin_ = 0;
      end_ = held;
      // realloc moves a large block's pages without copying them, and
      // needs room only for what it adds.
      if (held > capacity_ / 2) {
        if (char* larger = static_cast<char*>(std::realloc(block_.get(), capacity_ * 2))) {
          static_cast<void>(block_.release());
          block_.reset(larger);
          capacity_ *= 2;
        } else {
          passing_over_ = true;
          end_ = 0;
        }
      }
    }
    scanned_ = end_;
  }
  if (waiting_ && !InputReadable(fd_, 0) && !waiting_()) {
    stopped_ = true;
    return;
  }
  for (;;) {
    const std::ptrdiff_t got = ReadInput(fd_, block_.get() + end_, capacity_ - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return;
    }
    if (got == 0) {
      at_end_ = true;
      return;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // An input left non-blocking by whoever opened it: waited for here
      // as a read would.
      if (waiting_ && !waiting_()) {
        stopped_ = true;
        return;
      }
      if (InputReadable(fd_, -1)) continue;
    }
    if (errno != EINTR) {
      error_ = errno;
      return;
    }
  }
}

}  // namespace velunari
