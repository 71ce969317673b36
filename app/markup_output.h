#pragma once

#include <string_view>

#include "encoding.h"

namespace velunari {

// Bytes written to a file or pipe, whole; UTF-8 markup to a console that
// takes characters (Windows') as its characters. After a write error
// nothing more is written and error() gives errno.
class MarkupOutput {
 public:
  MarkupOutput(int fd, Encoding encoding) : fd_(fd), utf8_(encoding == Encoding::Utf8) {}

  // False after a write error.
  bool Write(std::string_view bytes);
  int error() const { return error_; }

 private:
  int fd_;
  bool utf8_;
  int error_ = 0;
};

}  // namespace velunari
