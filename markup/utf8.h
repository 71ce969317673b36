#pragma once

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <string_view>

// UTF-16 to UTF-8 as the clipboard writes it, with ICU's code point macros.
// They are inline because the gradient converts its text one character at a
// time, between its tags.
namespace velunari::utf8 {

// How many bytes text takes; a lone surrogate takes one ("?").
inline std::size_t Size(std::u16string_view text) {
  std::size_t bytes = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char16_t unit = text[at];
    if (unit < 0x80) {
      ++bytes;
      ++at;
      continue;
    }
    UChar32 c;
    U16_NEXT(text.data(), at, text.size(), c);
    bytes += U_IS_SURROGATE(c) ? 1 : U8_LENGTH(c);
  }
  return bytes;
}

// Writes text and returns the end of what it wrote.
inline char* Write(std::u16string_view text, char* out) {
  std::size_t written = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char16_t unit = text[at];
    if (unit < 0x80) {
      out[written++] = static_cast<char>(unit);
      ++at;
      continue;
    }
    UChar32 c;
    U16_NEXT(text.data(), at, text.size(), c);
    if (U_IS_SURROGATE(c)) {
      out[written++] = '?';
    } else {
      U8_APPEND_UNSAFE(reinterpret_cast<unsigned char*>(out), written, c);
    }
  }
  return out + written;
}

}  // namespace velunari::utf8
