#include "code_page_932.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <stdexcept>

namespace velunari {

std::string ToCodePage932(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  // "windows-31j" is the table Windows uses; plain "ibm-943" differs in a few
  // places (backslash, wave dash).
  icu::LocalUConverterPointer converter(ucnv_open("windows-31j", &status));
  if (U_SUCCESS(status)) {
    ucnv_setFromUCallBack(converter.getAlias(), UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_HEX,
                          nullptr, nullptr, &status);
  }
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("code page 932 converter: ") + u_errorName(status));
  }

  // Markup is mostly ASCII and Japanese, at most two bytes a unit; escapes
  // can take more, so the buffer grows when the converter asks for it.
  std::string bytes(text.size() * 2 + 16, '\0');
  const UChar* source = text.data();
  const UChar* const source_end = source + text.size();
  std::size_t written = 0;
  for (;;) {
    char* target = bytes.data() + written;
    status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter.getAlias(), &target, bytes.data() + bytes.size(), &source,
                     source_end, nullptr, true, &status);
    written = static_cast<std::size_t>(target - bytes.data());
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
    bytes.resize(bytes.size() * 2);
  }
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("code page 932 conversion: ") + u_errorName(status));
  }
  bytes.resize(written);
  return bytes;
}

}  // namespace velunari
