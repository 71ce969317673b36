#pragma once

#include <string_view>

namespace velunari {

// Bytes written to a file or pipe, whole. After a write error nothing more
// is written and error() gives errno.
class MarkupOutput {
 public:
  explicit MarkupOutput(int fd) : fd_(fd) {}

  // False after a write error.
  bool Write(std::string_view bytes);
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

}  // namespace velunari
