#include "markup_lines.h"

namespace velunari {
namespace {

// A line feed is one unit in every encoding: two bytes in UTF-16.
std::size_t LineFeedSize(Encoding encoding) {
  return encoding == Encoding::Utf16 ? sizeof(char16_t) : 1;
}

}  // namespace

std::size_t MarkupLines::Size(Encoding encoding) const {
  std::size_t size = lines_.empty() ? 0 : (lines_.size() - 1) * LineFeedSize(encoding);
  for (const auto& line : lines_) size += line->Size(encoding);
  return size;
}

void MarkupLines::Write(Encoding encoding, char* out) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) {
      if (encoding == Encoding::Utf16) {
        *reinterpret_cast<char16_t*>(out) = u'\n';
      } else {
        *out = '\n';
      }
      out += LineFeedSize(encoding);
    }
    lines_[i]->Write(encoding, out);
    out += lines_[i]->Size(encoding);
  }
}

}  // namespace velunari
