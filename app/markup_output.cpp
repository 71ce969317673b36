#include "markup_output.h"

#include <unistd.h>

#include <cerrno>

namespace velunari {
namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

}  // namespace

MarkupOutput::MarkupOutput(int fd)
    : fd_(fd), capacity_(kBlockBytes), block_(new char[kBlockBytes]) {}

bool MarkupOutput::WriteLine(const MarkupSource& markup, Encoding encoding) {
  const std::size_t size = markup.Size(encoding);
  char* out = Room(size + 1);
  if (out == nullptr) return false;
  markup.Write(encoding, out);
  out[size] = '\n';
  used_ += size + 1;
  return true;
}

char* MarkupOutput::Room(std::size_t size) {
  if (used_ + size > capacity_ && !Flush()) return nullptr;
  if (size > capacity_) {
    capacity_ = size;
    block_.reset(new char[capacity_]);
  }
  return block_.get() + used_;
}

bool MarkupOutput::Flush() {
  std::size_t written = 0;
  while (error_ == 0 && written < used_) {
    const ssize_t put = ::write(fd_, block_.get() + written, used_ - written);
    if (put >= 0) {
      written += static_cast<std::size_t>(put);
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  used_ = 0;
  return error_ == 0;
}

}  // namespace velunari
