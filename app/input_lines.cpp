#include "input_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velunari {
namespace {

// Large enough that reading costs little beside writing the markup.
constexpr std::size_t kBlockBytes = 1 << 20;

}  // namespace

InputLines::InputLines(int fd) : fd_(fd), capacity_(kBlockBytes), block_(new char[kBlockBytes]) {}

std::optional<std::string_view> InputLines::Next() {
  for (;;) {
    const void* feed = std::memchr(block_.get() + scanned_, '\n', end_ - scanned_);
    if (feed != nullptr || (at_end_ && begin_ < end_)) {
      const char* line = block_.get() + begin_;
      const std::size_t length =
          feed != nullptr ? static_cast<const char*>(feed) - line : end_ - begin_;
      ++number_;
      offset_ = consumed_ + begin_;
      begin_ += length + (feed != nullptr ? 1 : 0);
      scanned_ = begin_;
      return std::string_view(line, length);
    }
    scanned_ = end_;
    if (at_end_ || error_ != 0 || !ReadMore()) return std::nullopt;
  }
}

bool InputLines::ReadMore() {
  // Little room left after the lines not yet given: they move to the
  // front, or, when they fill more than half the block (a long line), into
  // a block twice as large.
  if (capacity_ - end_ < capacity_ / 4) {
    const std::size_t held = end_ - begin_;
    if (held > capacity_ / 2) {
      capacity_ *= 2;
      std::unique_ptr<char[]> larger(new char[capacity_]);
      std::memcpy(larger.get(), block_.get() + begin_, held);
      block_ = std::move(larger);
    } else {
      std::memmove(block_.get(), block_.get() + begin_, held);
    }
    consumed_ += begin_;
    scanned_ -= begin_;
    begin_ = 0;
    end_ = held;
  }
  for (;;) {
    const ssize_t got = ::read(fd_, block_.get() + end_, capacity_ - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) {
      at_end_ = true;
      return begin_ < end_;
    }
    if (errno != EINTR) {
      error_ = errno;
      return false;
    }
  }
}

}  // namespace velunari
