/*
 * Writes bytes until none are left, and keeps the first error for later calls.
 */
#include "markup_output.h"

#include <cerrno>

#include "standard_streams.h"

namespace velunari {

bool MarkupOutput::Write(std::string_view bytes) {
  while (error_ == 0 && !bytes.empty()) {
    const std::ptrdiff_t put = WriteOutput(fd_, bytes, utf8_);
    if (put >= 0) {
      // A write may be partial: after 4 of 10 bytes, 6 remain.
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  return error_ == 0;
}

}  // namespace velunari
