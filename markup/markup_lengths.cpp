#include "markup_lengths.h"

#include <stdexcept>

namespace velunari {

MarkupLengths LengthsOf(const MarkupSource& markup) {
  std::size_t shift_jis = 0;
  try {
    shift_jis = markup.Size(Encoding::ShiftJis);
  } catch (const std::runtime_error&) {
    // Without a converter the clipboard offers no such encoding.
  }
  return {markup.Size(Encoding::Utf16) / sizeof(char16_t), markup.Size(Encoding::Utf8), shift_jis};
}

}  // namespace velunari
