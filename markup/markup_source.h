#pragma once

#include <cstddef>
#include <string>

namespace velunari {

// Markup kept as what it is made of, and written in one of the forms a reader
// can ask for only when that form is wanted: as UTF-16, as UTF-8, or in code
// page 932 (Shift_JIS). Each form is measured first, so that it can be
// written straight into a buffer of exactly its size: a long markup then
// exists once in each form that was asked for, and in no other.
class MarkupSource {
 public:
  virtual ~MarkupSource() = default;

  // In 16-bit units.
  virtual std::size_t Utf16Size() const = 0;
  virtual void WriteUtf16(char16_t* out) const = 0;

  // In bytes. A lone half of a surrogate pair, which has no UTF-8 form, is
  // written as "?".
  virtual std::size_t Utf8Size() const = 0;
  virtual void WriteUtf8(char* out) const = 0;

  // In bytes; see code_page_932.h. Throws std::runtime_error when there is
  // no converter for the code page.
  virtual std::size_t ShiftJisSize() const = 0;
  virtual void WriteShiftJis(char* out) const = 0;

  // The UTF-16 form as a string.
  std::u16string Utf16() const {
    std::u16string text(Utf16Size(), u'\0');
    WriteUtf16(text.data());
    return text;
  }
};

}  // namespace velunari
