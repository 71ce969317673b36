#pragma once

#include <QByteArray>
#include <cstddef>
#include <memory>

#include "markup_source.h"

namespace velunari {

// One encoding of the markup, written into a buffer of its full size a part
// at a time, as far as its readers have come, and shared by all of them. A
// reader being sent it in pieces keeps it, and the markup it is written
// from, after the clipboard has passed to another program.
class SharedEncoding {
 public:
  // How a transfer takes an encoding to a reader, on any window system.
  // Pieces of a megabyte, written a piece ahead of the reader that has come
  // furthest: a first reader starts at once, the rest is written while it
  // takes what is there, and the program and the X server or reader hold
  // each piece in memory they already have, where a larger piece takes
  // fresh pages at every transfer (window_benchmark go-afresh: 30 MB of
  // UTF-8 to xclip in about 0.13 s, its first read included).
  static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
  // A reader that takes nothing for this long is dropped.
  static constexpr int kStalledReaderMs = 5000;

  // Measures the encoding and sets aside its buffer, writing nothing yet.
  // Throws std::bad_alloc when there is no memory for it, and
  // std::runtime_error when there is no converter for it.
  SharedEncoding(std::shared_ptr<const MarkupSource> markup, Encoding encoding);

  std::size_t size() const { return static_cast<std::size_t>(bytes_.size()); }
  // Writes on until at least `bytes` bytes are written, or all of them, and
  // gives how many are. Throws as the markup's writing does, after which it
  // writes no more.
  std::size_t WriteUpTo(std::size_t bytes);
  // The whole encoding, written now as far as it is not yet.
  const QByteArray& Whole();
  // The buffer; its first WriteUpTo() bytes are written.
  const char* data() const { return bytes_.constData(); }

 private:
  std::shared_ptr<const MarkupSource> markup_;
  QByteArray bytes_;
  // Until the encoding is whole.
  std::unique_ptr<MarkupSource::Writing> writing_;
  std::size_t written_ = 0;
  bool failed_ = false;
};

}  // namespace velunari
