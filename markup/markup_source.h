#pragma once

#include <cstddef>
#include <string>

#include "encoding.h"

namespace velunari {

// Markup kept as what it is made of, and written in one of the encodings a
// reader can ask for only when that encoding is wanted. Each is measured
// first, so that it can be written straight into a buffer of exactly its
// size: a long markup then exists once in each encoding that was asked for,
// and in no other.
class MarkupSource {
 public:
  virtual ~MarkupSource() = default;

  // The size of the markup in bytes in that encoding (a UTF-16 unit takes
  // two). Throws std::runtime_error for Shift_JIS when there is no converter
  // for the code page.
  virtual std::size_t Size(Encoding encoding) const = 0;
  // Writes exactly Size(encoding) bytes. For UTF-16, out is the start of an
  // array of char16_t.
  virtual void Write(Encoding encoding, char* out) const = 0;

  // The UTF-16 form as a string.
  std::u16string Utf16() const {
    std::u16string text(Size(Encoding::Utf16) / 2, u'\0');
    Write(Encoding::Utf16, reinterpret_cast<char*>(text.data()));
    return text;
  }
};

}  // namespace velunari
