#include "characters.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace velunari {
namespace {

// Units that are whole characters on their own and never join the unit that
// follows or precedes them: printable ASCII and the common Japanese blocks.
// Combining marks (U+302A-302F, U+3099-309A, U+FF9E-FF9F), joiners, regional
// indicators and Hangul are left out, so their neighbours go to ICU. A
// boundary lies between two such units under every segmentation rule, which
// spares the break iterator on the text people usually type.
bool StandsAlone(char16_t unit) {
  return (unit >= 0x0020 && unit <= 0x007E) || (unit >= 0x3000 && unit <= 0x3029) ||
         (unit >= 0x3030 && unit <= 0x303F) || (unit >= 0x3041 && unit <= 0x3096) ||
         (unit >= 0x309B && unit <= 0x30FF) || (unit >= 0x3400 && unit <= 0x4DBF) ||
         (unit >= 0x4E00 && unit <= 0x9FFF) || (unit >= 0xFF01 && unit <= 0xFF9D);
}

class ClusterBreaks {
 public:
  explicit ClusterBreaks(std::u16string_view text) : text_(text) {}

  // The end of the character that starts at a boundary `start`.
  std::int32_t EndAfter(std::int32_t start) {
    if (!iterator_ && !failed_) Open();
    if (iterator_) return iterator_->following(start);
    // Without segmentation data, keep at least surrogate pairs whole.
    std::size_t next = static_cast<std::size_t>(start);
    char32_t ignored;
    U16_NEXT(text_.data(), next, text_.size(), ignored);
    (void)ignored;
    return static_cast<std::int32_t>(next);
  }

 private:
  void Open() {
    UErrorCode status = U_ZERO_ERROR;
    iterator_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
      iterator_.reset();
      failed_ = true;
      return;
    }
    // A read-only alias: the text is not copied.
    alias_.setTo(false, text_.data(), static_cast<std::int32_t>(text_.size()));
    iterator_->setText(alias_);
  }

  std::u16string_view text_;
  icu::UnicodeString alias_;
  std::unique_ptr<icu::BreakIterator> iterator_;
  bool failed_ = false;
};

}  // namespace

std::vector<std::int32_t> CharacterEnds(std::u16string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("text too long to segment");
  }
  const auto length = static_cast<std::int32_t>(text.size());
  std::vector<std::int32_t> ends;
  ends.reserve(text.size());
  ClusterBreaks breaks(text);
  for (std::int32_t start = 0; start < length;) {
    const bool alone =
        StandsAlone(text[start]) && (start + 1 == length || StandsAlone(text[start + 1]));
    start = alone ? start + 1 : breaks.EndAfter(start);
    ends.push_back(start);
  }
  return ends;
}

}  // namespace velunari
