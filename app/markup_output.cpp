/*
 * Repeats write until all bytes are taken, since a pipe may accept 4 of 10 and leave 6 for the
 * next round; the first error other than an interruption stops this and all later calls.
 */
#include "markup_output.h"

#include <unistd.h>

#include <cerrno>

namespace velunari {

bool MarkupOutput::Write(std::string_view bytes) {
  while (error_ == 0 && !bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  return error_ == 0;
}

}  // namespace velunari
