#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velunari {

// The text in Windows code page 932 (Shift_JIS as Windows writes it), the
// form older Japanese programs read from the clipboard. U+FF69 becomes the
// byte 0xA9. A character the code page lacks, such as an emoji, is written as
// an HTML hexadecimal character reference ("&#x1F600;"), which a page shows
// as the character itself.
//
// The form is measured first and written afterwards, so that a caller can
// write it straight into a buffer of its own of exactly the right size. It
// views text: the text must outlive it.
class CodePage932Form {
 public:
  // Throws std::runtime_error when no code page 932 converter is available.
  explicit CodePage932Form(std::u16string_view text);

  std::size_t size() const { return size_; }
  // Writes exactly size() bytes to out.
  void WriteTo(char* out) const;

 private:
  class Encoder;

  std::u16string_view text_;
  std::size_t size_ = 0;
};

std::string ToCodePage932(std::u16string_view text);

}  // namespace velunari
