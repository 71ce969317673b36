#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace velunari {

// The lines of a file or pipe, read in large blocks: memory holds one
// block, or the longest line when that is longer, never the whole input.
// A line ends at a line feed, which is not part of it; a last line without
// one still counts.
class InputLines {
 public:
  explicit InputLines(int fd);

  // The next line, valid until the next call; nothing at the end of the
  // input, or when reading failed (error() then gives errno).
  std::optional<std::string_view> Next();

  // Of the line Next gave last: its number, from 1, and the offset of its
  // first byte in the input.
  std::uint64_t number() const { return number_; }
  std::uint64_t offset() const { return offset_; }
  int error() const { return error_; }

 private:
  // Reads more after what is held, moving it to the front or into a
  // larger block first; false at the end of the input or on an error.
  bool ReadMore();

  int fd_;
  std::size_t capacity_;
  std::unique_ptr<char[]> block_;
  std::size_t begin_ = 0;       // of the next line
  std::size_t end_ = 0;         // of what has been read
  std::size_t scanned_ = 0;     // up to where no line feed was found
  std::uint64_t consumed_ = 0;  // bytes before the block's start
  std::uint64_t number_ = 0;
  std::uint64_t offset_ = 0;
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace velunari
