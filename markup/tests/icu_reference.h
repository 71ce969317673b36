#pragma once

// What ICU alone gives, with none of the core's shortcuts: the reference the
// tests and the fuzz target hold the core to.

#include <unicode/brkiter.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unistr.h>

#include <cstdint>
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

// The whole text through ICU's windows-31j converter in one call, with
// unmappable characters as XML hexadecimal references.
inline std::string CodePage932(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUConverterPointer converter(ucnv_open("windows-31j", &status));
  Check(status);
  ucnv_setFromUCallBack(converter.getAlias(), UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_HEX,
                        nullptr, nullptr, &status);
  std::string bytes(text.size() * 10 + 16, '\0');
  const std::int32_t length =
      ucnv_fromUChars(converter.getAlias(), bytes.data(), static_cast<std::int32_t>(bytes.size()),
                      text.data(), static_cast<std::int32_t>(text.size()), &status);
  Check(status);
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

}  // namespace velunari::icu_reference
