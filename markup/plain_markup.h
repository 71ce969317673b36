#pragma once

#include <string>

#include "markup_source.h"

namespace velunari {

// Markup that is short and already written out, as links and pictures are:
// every encoding is converted from its UTF-16 text.
class PlainMarkup final : public MarkupSource {
 public:
  explicit PlainMarkup(std::u16string markup) : markup_(std::move(markup)) {}

  std::size_t Size(Encoding encoding) const override;
  void Write(Encoding encoding, char* out) const override;

 private:
  std::u16string markup_;
};

}  // namespace velunari
