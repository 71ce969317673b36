/*
 * Converts a fixed UTF-16 string to the encoding asked for, anew on each call. Callers allocate
 * Size bytes and Write checks no bounds, so the cases of the two switches must agree.
 */
#include "plain_markup.h"

#include <algorithm>

#include "code_page_932.h"
#include "latin1.h"
#include "utf8.h"

namespace velunari {

std::size_t PlainMarkup::Size(Encoding encoding) const {
  switch (encoding) {
    case Encoding::Utf16:
      return markup_.size() * sizeof(char16_t);
    case Encoding::Utf8:
      return utf8::Size(markup_);
    case Encoding::ShiftJis:
      return code_page_932::Size(markup_);
    case Encoding::Latin1:
      return markup_.size();
  }
  return 0;
}

void PlainMarkup::Write(Encoding encoding, char* out) const {
  switch (encoding) {
    case Encoding::Utf16:
      std::copy(markup_.begin(), markup_.end(), reinterpret_cast<char16_t*>(out));
      return;
    case Encoding::Utf8:
      utf8::Write(markup_, out);
      return;
    case Encoding::ShiftJis:
      code_page_932::Write(markup_, out);
      return;
    case Encoding::Latin1:
      latin1::Write(markup_, out);
      return;
  }
}

}  // namespace velunari
