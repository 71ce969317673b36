#include "plain_markup.h"

#include <algorithm>

#include "code_page_932.h"
#include "utf8.h"

namespace velunari {

void PlainMarkup::WriteUtf16(char16_t* out) const {
  std::copy(markup_.begin(), markup_.end(), out);
}

std::size_t PlainMarkup::Utf8Size() const { return utf8::Size(markup_); }

void PlainMarkup::WriteUtf8(char* out) const { utf8::Write(markup_, out); }

std::size_t PlainMarkup::ShiftJisSize() const { return code_page_932::Size(markup_); }

void PlainMarkup::WriteShiftJis(char* out) const { code_page_932::Write(markup_, out); }

}  // namespace velunari
