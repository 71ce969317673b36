#pragma once

#include <string>

#include "markup_source.h"

namespace velunari {

// Markup that is short and already written out, as links and pictures are:
// every form is converted from its UTF-16 text.
class PlainMarkup final : public MarkupSource {
 public:
  explicit PlainMarkup(std::u16string markup) : markup_(std::move(markup)) {}

  std::size_t Utf16Size() const override { return markup_.size(); }
  void WriteUtf16(char16_t* out) const override;
  std::size_t Utf8Size() const override;
  void WriteUtf8(char* out) const override;
  std::size_t ShiftJisSize() const override;
  void WriteShiftJis(char* out) const override;

 private:
  std::u16string markup_;
};

}  // namespace velunari
