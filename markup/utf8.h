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

namespace internal {

// The bytes beyond one a unit that `count` units take, and how many of them
// are surrogates; at most two and one a unit, so that a block's sums fit.
struct UnitSums {
  std::uint16_t more = 0;
  std::uint16_t surrogates = 0;
};
inline UnitSums SumUnits(const char16_t* units, std::size_t count) {
  UnitSums sums;
  for (std::size_t i = 0; i < count; ++i) {
    sums.more += static_cast<std::uint16_t>((units[i] >= 0x80) + (units[i] >= 0x800));
    sums.surrogates += static_cast<std::uint16_t>(U16_IS_SURROGATE(units[i]));
  }
  return sums;
}

}  // namespace internal

// How many bytes text takes; a lone surrogate takes one ("?").
//
// A unit takes a byte, one more from U+0080 and a third from U+0800; a
// surrogate is so counted three, and a pair, which takes four, and a lone
// one, which takes one, each take two off that. The units are summed in
// blocks of a fixed size with no branch, which the compiler turns into
// vector instructions: a long gradient is measured a piece at a time before
// it is written, five to ten times as fast as decoding each code point.
inline std::size_t Size(std::u16string_view text) {
  constexpr std::size_t kBlock = 32;
  const char16_t* units = text.data();
  const std::size_t length = text.size();
  std::size_t bytes = length;
  std::size_t surrogates = 0;
  std::size_t at = 0;
  const auto add = [&](internal::UnitSums sums) {
    bytes += sums.more;
    surrogates += sums.surrogates;
  };
  for (; length - at >= kBlock; at += kBlock) add(internal::SumUnits(units + at, kBlock));
  add(internal::SumUnits(units + at, length - at));
  if (surrogates == 0) return bytes;
  std::size_t pairs = 0;
  for (std::size_t i = 0; i + 1 < length; ++i) {
    pairs += static_cast<std::size_t>(U16_IS_LEAD(units[i]) && U16_IS_TRAIL(units[i + 1]));
  }
  return bytes - 2 * (surrogates - pairs);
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
  // Room for as many units as bytes, the most there can be, taken only as
  // it is written: through a buffer on the stack, so that the string's
  // memory is neither filled first nor touched beyond the text.
  text.clear();
  text.reserve(bytes.size());
  constexpr std::size_t kBufferUnits = 1024;
  char16_t buffer[kBufferUnits];
  const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t length = bytes.size();
  std::size_t written = 0;
  for (std::size_t at = 0; at < length;) {
    // Two units at most for each code point.
    if (written > kBufferUnits - 2) {
      text.append(buffer, written);
      written = 0;
    }
    if (in[at] < 0x80) {
      buffer[written++] = in[at++];
      continue;
    }
    const std::size_t start = at;
    UChar32 c;
    U8_NEXT(in, at, length, c);
    if (c < 0) return start;
    U16_APPEND_UNSAFE(buffer, written, c);
  }
  text.append(buffer, written);
  return std::nullopt;
}

}  // namespace velunari::utf8
