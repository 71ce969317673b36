#pragma once

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// UTF-16 to UTF-8 as the clipboard writes it, and UTF-8 to UTF-16 for text
// that comes as bytes, with ICU's code point macros. They are inline because
// the gradient converts its text one character at a time, between its tags,
// and text read from a pipe is decoded line by line.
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

// Decodes well-formed UTF-8 into text. Returns the offset of the first byte
// of the first ill-formed sequence (a stray continuation byte, a cut
// sequence, an overlong form, an encoded surrogate, a code point above
// U+10FFFF), with text then unspecified; nothing when all of it is UTF-8.
inline std::optional<std::size_t> Decode(std::string_view bytes, std::u16string& text) {
  text.resize(bytes.size());  // never more units than bytes
  const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t length = bytes.size();
  std::size_t written = 0;
  for (std::size_t at = 0; at < length;) {
    if (in[at] < 0x80) {
      text[written++] = in[at++];
      continue;
    }
    const std::size_t start = at;
    UChar32 c;
    U8_NEXT(in, at, length, c);
    if (c < 0) return start;
    U16_APPEND_UNSAFE(text.data(), written, c);
  }
  text.resize(written);
  return std::nullopt;
}

}  // namespace velunari::utf8
