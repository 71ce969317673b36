#include "characters.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace velunari {
namespace {

// Code points that are whole characters on their own and never join the
// code point that follows or precedes them: printable ASCII, the common
// Japanese blocks and the plain emoji. Marks, emoji modifiers
// (U+1F3FB-1F3FF), joiners, variation selectors, regional indicators and
// Hangul are left out. A boundary lies between two such code points under
// every segmentation rule, which spares the break iterator on the text
// people usually type; anything else goes to ICU.
constexpr bool StandsAlone(char32_t c) {
  return (c >= 0x0020 && c <= 0x007E) || (c >= 0x3000 && c <= 0x3029) ||
         (c >= 0x3030 && c <= 0x303F) || (c >= 0x3041 && c <= 0x3096) ||
         (c >= 0x309B && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF9D) ||
         (c >= 0x1F300 && c <= 0x1F3FA) || (c >= 0x1F400 && c <= 0x1F64F) ||
         (c >= 0x1F680 && c <= 0x1F6FF) || (c >= 0x1F900 && c <= 0x1F9FF);
}

// Marks that always join the character before them: combining diacritics,
// the voiced sound marks, variation selectors and the emoji skin tones. After
// a code point that stands alone, any run of them belongs to it.
constexpr bool JoinsPrevious(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x3099 || c == 0x309A || c == 0xFF9E || c == 0xFF9F ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF);
}

enum Kind : std::uint8_t { kOther, kAlone, kJoins };

constexpr Kind KindOf(char32_t c) {
  return StandsAlone(c) ? kAlone : JoinsPrevious(c) ? kJoins : kOther;
}

// The kind of every code point below U+10000, looked up at each unit of a
// long text instead of testing its ranges.
constexpr std::array<Kind, 0x10000> kBmpKinds = [] {
  std::array<Kind, 0x10000> kinds{};
  for (char32_t c = 0; c < 0x10000; ++c) kinds[c] = KindOf(c);
  return kinds;
}();

// Decodes the code point at `at` and gives its kind.
inline Kind NextKind(const char16_t* units, std::int32_t& at, std::int32_t length) {
  const char16_t unit = units[at];
  if (!U16_IS_SURROGATE(unit)) {
    ++at;
    return kBmpKinds[unit];
  }
  char32_t c;
  U16_NEXT(units, at, length, c);
  return KindOf(c);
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
  const char16_t* units = text.data();
  std::vector<std::int32_t> ends;
  ends.reserve(text.size());
  ClusterBreaks breaks(text);
  // The kind of the code point at `start`, decoded once: it is the look-ahead
  // of the character before.
  std::int32_t start = 0;
  std::int32_t after_first = 0;
  Kind first = length > 0 ? NextKind(units, after_first, length) : kOther;
  while (start < length) {
    // A code point that stands alone, its joining marks, and then either the
    // end or another code point that stands alone: that is one character.
    if (first == kAlone) {
      // When the next unit is a code point below U+10000 that stands alone
      // too, the character ends before it: the usual text, a unit a
      // character, takes this way alone.
      if (after_first < length && !U16_IS_SURROGATE(units[after_first]) &&
          kBmpKinds[units[after_first]] == kAlone) {
        ends.push_back(after_first);
        start = after_first++;
        continue;
      }
      std::int32_t end = after_first;
      Kind next = kJoins;
      std::int32_t after = end;
      while (end < length && (next = NextKind(units, after, length)) == kJoins) end = after;
      if (end == length || next == kAlone) {
        ends.push_back(end);
        start = end;
        after_first = after;
        first = next;
        continue;
      }
    }
    // Anything else is ICU's to decide.
    start = breaks.EndAfter(start);
    ends.push_back(start);
    if (start < length) {
      after_first = start;
      first = NextKind(units, after_first, length);
    }
  }
  return ends;
}

}  // namespace velunari
