#pragma once

#include <cstddef>

#include "markup_source.h"

namespace velunari {

// How long the markup is, in the encodings that are pasted.
struct MarkupLengths {
  std::size_t units = 0;  // UTF-16 units, as a page's maxlength counts them
  std::size_t utf8_bytes = 0;
  std::size_t shift_jis_bytes = 0;  // 0 when there is no code page 932 converter

  friend bool operator==(const MarkupLengths&, const MarkupLengths&) = default;
};

MarkupLengths LengthsOf(const MarkupSource& markup);

}  // namespace velunari
