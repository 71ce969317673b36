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
// A line ends at a line feed, which is not part of it, nor is a carriage
// return before it (files from Windows editors); a last line without one
// still counts. A UTF-8 byte order mark at the start of the input is no
// part of the first line.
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

  // The number of the line Next gave last, from 1.
  std::uint64_t number() const { return number_; }
  // Whether that line was too long for the memory left: its bytes were
  // passed over, and Next gave it empty.
  bool too_long() const { return too_long_; }
  int error() const { return error_; }

 private:
  // Reads more after what is held, moving it to the front or into a
  // larger block first; on an error, sets error_.
  void ReadMore();
  // Passes over a byte order mark at the start, once enough is read to
  // tell; false while more is to be read for it.
  bool StartSeen();

  int fd_;
  Waiting waiting_;
  std::size_t capacity_;
  std::unique_ptr<char, decltype(&std::free)> block_;
  std::size_t begin_ = 0;    // of the next line
  std::size_t end_ = 0;      // of what has been read
  std::size_t scanned_ = 0;  // up to where no line feed was found
  std::uint64_t number_ = 0;
  // Passing over a line too long for the memory left.
  bool passing_over_ = false;
  bool start_seen_ = false;
  bool too_long_ = false;
  bool at_end_ = false;
  bool stopped_ = false;
  int error_ = 0;
};

}  // namespace velunari
