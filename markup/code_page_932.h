#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velunari {

// Text in Windows code page 932 (Shift_JIS as Windows writes it), the
// encoding older Japanese programs read from the clipboard. U+FF69 becomes the byte
// 0xA9. A character the code page lacks, such as an emoji, is written as an
// HTML hexadecimal character reference ("&#x1F600;"), which a page shows as
// the character itself. The code page keeps no state from one character to
// the next, so a text converts to its pieces' conversions put together.
//
// Both throw std::runtime_error when no code page 932 converter is
// available.
namespace code_page_932 {

// How many bytes text takes.
std::size_t Size(std::u16string_view text);
// Writes text and returns the end of what it wrote.
char* Write(std::u16string_view text, char* out);

class Encoder;

// Writes many short texts in a row (each character of a gradient, between
// its tags) with this thread's converter, looked up once.
class Writer {
 public:
  Writer();
  char* Write(std::u16string_view text, char* out) const;

 private:
  Encoder& encoder_;
};

}  // namespace code_page_932

// A whole text converted at once. The program writes through Writer; this
// form is what the tests and the fuzz target compare with ICU's converter.
std::string ToCodePage932(std::u16string_view text);

}  // namespace velunari
