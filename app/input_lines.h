#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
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
  // Called whenever nothing more is there to read yet (a pipe or terminal
  // whose writer has not written on), before waiting for it: the lines
  // given so far can be answered then. False reads no more.
  using Waiting = std::function<bool()>;

  // Throws std::bad_alloc when there is no memory for the first block.
  explicit InputLines(int fd, Waiting waiting = {});

  // The next line, valid until the next call; nothing at the end of the
  // input, when reading failed (error() then gives errno), or when waiting
  // said to read no more.
  std::optional<std::string_view> Next();

  // Of the line Next gave last: its number, from 1, and the offset of its
  // first byte in the input.
  std::uint64_t number() const { return number_; }
  std::uint64_t offset() const { return offset_; }
  // Whether that line was too long for the memory left: its bytes were
  // passed over, and Next gave it empty.
  bool too_long() const { return too_long_; }
  int error() const { return error_; }

 private:
  // Reads more after what is held, moving it to the front or into a
  // larger block first; on an error, sets error_.
  void ReadMore();
  // Waits until there is something to read, answering the lines first.
  void AwaitInput();

  int fd_;
  Waiting waiting_;
  std::size_t capacity_;
  std::unique_ptr<char, decltype(&std::free)> block_;
  std::size_t begin_ = 0;       // of the next line
  std::size_t end_ = 0;         // of what has been read
  std::size_t scanned_ = 0;     // up to where no line feed was found
  std::uint64_t consumed_ = 0;  // bytes before the block's start
  std::uint64_t number_ = 0;
  std::uint64_t offset_ = 0;
  // Passing over a line too long for the memory left, from this offset.
  std::optional<std::uint64_t> passing_over_;
  bool too_long_ = false;
  bool at_end_ = false;
  bool stopped_ = false;
  int error_ = 0;
};

}  // namespace velunari
