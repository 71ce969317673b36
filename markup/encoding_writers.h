#pragma once

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "code_page_932.h"
#include "encoding.h"
#include "latin1.h"
#include "utf8.h"

// How each encoding writes text, for the markup sources: its unit, the size
// and the writing of a run of UTF-16 (a whole markup, or one character of a
// gradient between its tags, so each is inline and quick on one unit), and
// the character the closing heart carries in it.
namespace velunari::encoding_writers {

struct Utf16 {
  using Unit = char16_t;
  // ♥ (U+2665), which today's pages draw as a heart.
  static constexpr std::u16string_view kHeart = u"\u2665";

  static std::size_t Units(std::u16string_view text) { return text.size(); }
  Unit* Write(std::u16string_view text, Unit* out) const {
    if (text.size() == 1) {
      *out = text.front();
      return out + 1;
    }
    return std::copy(text.begin(), text.end(), out);
  }
};

struct Utf8 {
  using Unit = char;
  static constexpr std::string_view kHeart = "\xE2\x99\xA5";

  static std::size_t Units(std::u16string_view text) { return utf8::Size(text); }
  Unit* Write(std::u16string_view text, Unit* out) const {
    // Most characters are one unit below the surrogates.
    if (text.size() == 1 && text.front() < 0x80) {
      *out = static_cast<char>(text.front());
      return out + 1;
    }
    if (text.size() == 1 && !U16_IS_SURROGATE(text.front())) {
      std::size_t written = 0;
      U8_APPEND_UNSAFE(reinterpret_cast<unsigned char*>(out), written, text.front());
      return out + written;
    }
    return utf8::Write(text, out);
  }
};

struct ShiftJis {
  using Unit = char;
  // The byte 0xA9 (halfwidth katakana ｩ), which the Symbol face of older
  // systems draws as a heart; the code page has no ♥.
  static constexpr std::string_view kHeart = "\xA9";

  static std::size_t Units(std::u16string_view text) { return code_page_932::Size(text); }
  Unit* Write(std::u16string_view text, Unit* out) const { return writer.Write(text, out); }

  code_page_932::Writer writer;
};

struct Latin1 {
  using Unit = char;
  // Latin-1 has no heart.
  static constexpr std::string_view kHeart = "?";

  static std::size_t Units(std::u16string_view text) { return text.size(); }
  Unit* Write(std::u16string_view text, Unit* out) const { return latin1::Write(text, out); }
};

// Calls visit with the writer of the encoding (the compiler warns of an
// encoding left out here). Shift_JIS's throws std::runtime_error when there
// is no code page 932 converter.
template <typename Visit>
decltype(auto) WithWriter(Encoding encoding, Visit&& visit) {
  switch (encoding) {
    case Encoding::Utf16:
      return visit(Utf16{});
    case Encoding::Utf8:
      return visit(Utf8{});
    case Encoding::ShiftJis:
      return visit(ShiftJis{});
    case Encoding::Latin1:
      return visit(Latin1{});
  }
  std::abort();  // not an Encoding
}

}  // namespace velunari::encoding_writers
