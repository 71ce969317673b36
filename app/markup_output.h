#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "encoding.h"
#include "markup_source.h"

namespace velunari {

// Markup written to a file or pipe in large blocks, each markup straight
// into the block in its encoding: memory holds one block, or the longest
// markup when that is longer. After a write error nothing more is written
// and error() gives errno.
class MarkupOutput {
 public:
  explicit MarkupOutput(int fd);

  // The markup, then a line feed; false after a write error.
  bool WriteLine(const MarkupSource& markup, Encoding encoding);
  // Writes out what waits; false after a write error.
  bool Flush();
  int error() const { return error_; }

 private:
  // Room for `size` more bytes in the block, what waits written out first
  // when they would not fit; nothing after a write error.
  char* Room(std::size_t size);

  int fd_;
  std::size_t capacity_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
  int error_ = 0;
};

}  // namespace velunari
