#pragma once

// What ICU alone gives, with none of the core's shortcuts: the reference the
// tests and the fuzz target hold the core to.

#include <unicode/brkiter.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velunari::icu_reference {

inline void Check(UErrorCode status) {
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
}

// Where each extended grapheme cluster ends, in UTF-16 units.
inline std::vector<std::int32_t> CharacterEnds(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> iterator(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  Check(status);
  const icu::UnicodeString alias(false, text.data(), static_cast<std::int32_t>(text.size()));
  iterator->setText(alias);
  std::vector<std::int32_t> ends;
  for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
       end = iterator->next()) {
    ends.push_back(end);
  }
  return ends;
}

// The text through ICU's windows-31j converter, each code point on its own
// (the code page is stateless), with every character the code page lacks as
// an XML hexadecimal reference. ICU's escape callback drops unmappable
// default-ignorable characters without a word; here they too become
// references, as the encoding promises for everything the code page lacks.
inline std::string CodePage932(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUConverterPointer converter(ucnv_open("windows-31j", &status));
  Check(status);
  ucnv_setFromUCallBack(converter.getAlias(), UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_HEX,
                        nullptr, nullptr, &status);
  Check(status);
  std::string bytes;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t begin = at;
    UChar32 code_point;
    U16_NEXT(text.data(), at, text.size(), code_point);
    char converted[32];
    const std::int32_t length =
        ucnv_fromUChars(converter.getAlias(), converted, sizeof converted, text.data() + begin,
                        static_cast<std::int32_t>(at - begin), &status);
    Check(status);
    if (length > 0) {
      bytes.append(converted, static_cast<std::size_t>(length));
    } else {
      std::snprintf(converted, sizeof converted, "&#x%X;", static_cast<unsigned>(code_point));
      bytes += converted;
    }
  }
  return bytes;
}

// The text in UTF-8, a lone surrogate written as "?".
inline std::string Utf8(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  std::int32_t length = 0;
  u_strToUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<std::int32_t>(text.size()), u'?',
                     nullptr, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR) Check(status);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8WithSub(bytes.data(), length, nullptr, text.data(),
                     static_cast<std::int32_t>(text.size()), u'?', nullptr, &status);
  Check(status);
  return bytes;
}

}  // namespace velunari::icu_reference
