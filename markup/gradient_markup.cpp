#include "gradient_markup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "characters.h"
#include "code_page_932.h"
#include "latin1.h"
#include "utf8.h"

namespace velunari {
namespace {

// Every tag is ASCII, written alike into UTF-16 and into bytes.
constexpr std::string_view kFontOpen = "<FONT COLOR=#";
constexpr std::string_view kTagEnd = ">";
constexpr std::string_view kFontClose = "</FONT>";
constexpr std::string_view kHeartOpen = "<FONT FACE=\"Symbol\" color=#";
constexpr std::size_t kColorDigits = 6;
constexpr std::size_t kTagUnits =
    kFontOpen.size() + kColorDigits + kTagEnd.size() + kFontClose.size();

// The heart's character in each encoding.
constexpr std::u16string_view kHeartUtf16 = u"\u2665";
constexpr std::string_view kHeartUtf8 = "\xE2\x99\xA5";
constexpr std::string_view kHeartShiftJis = "\xA9";
constexpr std::string_view kHeartLatin1 = "?";

template <typename Unit, typename Piece>
constexpr Unit* Put(Unit* out, const Piece& piece) {
  for (const auto unit : piece) *out++ = static_cast<Unit>(unit);
  return out;
}

// A tag with its colour digits still to fill in, in the units of a form:
// long markup is mostly tags, so each is copied whole and then patched.
template <typename Unit>
struct TagPieces {
  static constexpr std::size_t kOpenUnits = kFontOpen.size() + kColorDigits + kTagEnd.size();
  std::array<Unit, kOpenUnits> open{};
  std::array<Unit, kFontClose.size()> close{};

  constexpr TagPieces() {
    Put(Put(open.data(), kFontOpen) + kColorDigits, kTagEnd);
    Put(close.data(), kFontClose);
  }

  // The opening tag in the channels' colour.
  Unit* Open(Unit* out, const ChannelSet& channels) const {
    std::copy(open.begin(), open.end(), out);
    WriteMarkupColor(out + kFontOpen.size(), channels);
    return out + open.size();
  }
  Unit* Close(Unit* out) const { return std::copy(close.begin(), close.end(), out); }
};

template <typename Unit>
constexpr TagPieces<Unit> kTags{};

// The closing heart: its colour digits (none when the text has no
// characters), then the heart's character in the form's units.
constexpr std::size_t HeartTagSize(std::size_t color_digits, std::size_t heart_units) {
  return kHeartOpen.size() + color_digits + kTagEnd.size() + heart_units + kFontClose.size();
}

template <typename Unit, typename Color, typename Heart>
Unit* PutHeartTag(Unit* out, const Color& color, const Heart& heart) {
  out = Put(out, kHeartOpen);
  out = Put(out, color);
  out = Put(out, kTagEnd);
  out = Put(out, heart);
  return Put(out, kFontClose);
}

// One channel's way from its start to its end value over n characters. The
// operations run in this order, each rounded to double: difference / n, then
// times the position, then plus the start, then floor. Reordering them gives
// a value one higher at some positions of longer texts.
class ChannelRamp {
 public:
  // With no characters there is no step to take (and nothing to divide by).
  ChannelRamp(int from, int to, std::size_t n)
      : from_(from),
        step_(n == 0 ? 0.0 : static_cast<double>(to - from) / static_cast<double>(n)) {}

  int At(std::size_t position) const {
    const double product = step_ * static_cast<double>(position);
    const double sum = product + static_cast<double>(from_);
    return static_cast<int>(std::floor(sum));
  }

 private:
  int from_;
  double step_;
};

// The channels of each position of an n-character text.
class Ramp {
 public:
  Ramp(const ChannelSet& first, const ChannelSet& last, std::size_t n)
      : first_(first),
        last_(last),
        n_(n),
        red_(first.red, last.red, n),
        green_(first.green, last.green, n),
        blue_(first.blue, last.blue, n) {}

  // The first character is pinned to the start colour, which wins for a
  // one-character text; the last one to the end colour.
  ChannelSet At(std::size_t position) const {
    if (position == 1) return first_;
    if (position == n_) return last_;
    return {red_.At(position), green_.At(position), blue_.At(position)};
  }

 private:
  ChannelSet first_;
  ChannelSet last_;
  std::size_t n_;
  ChannelRamp red_;
  ChannelRamp green_;
  ChannelRamp blue_;
};

}  // namespace

std::u16string HeartTag(std::u16string_view color_text) {
  std::u16string tag(HeartTagSize(color_text.size(), kHeartUtf16.size()), u'\0');
  PutHeartTag(tag.data(), color_text, kHeartUtf16);
  return tag;
}

GradientMarkupForm::GradientMarkupForm(std::u16string text, ColorValue start, ColorValue end,
                                       bool heart_wanted)
    : text_(std::move(text)),
      first_(SplitColor(start)),
      last_(SplitColor(end)),
      ends_(CharacterEnds(text_)),
      heart_wanted_(heart_wanted) {
  utf16_units_ = TagsSize(ends_.size(), heart_wanted_) + text_.size() +
                 (heart_wanted_ ? kHeartUtf16.size() : 0);
}

std::size_t GradientMarkupForm::TagsSize(std::size_t count, bool heart) const {
  const std::size_t n = ends_.size();
  return count * kTagUnits + (heart ? HeartTagSize(n == 0 ? 0 : kColorDigits, 0) : 0);
}

// The heart takes the last character's colour: the end colour, or the start
// colour when there is only one character, or none at all.
std::string GradientMarkupForm::HeartColor() const {
  const std::size_t n = ends_.size();
  if (n == 0) return {};
  std::string digits(kColorDigits, '0');
  WriteMarkupColor(digits.data(), n == 1 ? first_ : last_);
  return digits;
}

std::u16string_view GradientMarkupForm::Character(std::size_t position) const {
  return PieceText(position, 1);
}

std::u16string_view GradientMarkupForm::PieceText(std::size_t first, std::size_t count) const {
  if (count == 0) return {};
  const auto begin = first == 1 ? std::size_t{0} : static_cast<std::size_t>(ends_[first - 2]);
  const auto end = static_cast<std::size_t>(ends_[first + count - 2]);
  return std::u16string_view(text_).substr(begin, end - begin);
}

// The heart follows the last character, or stands alone after no text.
bool GradientMarkupForm::PieceHasHeart(std::size_t first, std::size_t count) const {
  const std::size_t n = ends_.size();
  return heart_wanted_ && first + count == n + 1 && (count > 0 || n == 0);
}

template <typename Unit, typename WriteText>
void GradientMarkupForm::WriteForm(Unit* out, std::size_t first, std::size_t count,
                                   WriteText&& write_text,
                                   std::basic_string_view<Unit> heart) const {
  const TagPieces<Unit>& tags = kTags<Unit>;
  const Ramp ramp(first_, last_, ends_.size());
  const char16_t* text = text_.data();
  std::size_t begin = first == 1 ? 0 : static_cast<std::size_t>(ends_[first - 2]);
  for (std::size_t i = first; i < first + count; ++i) {
    const auto end = static_cast<std::size_t>(ends_[i - 1]);
    out = tags.Open(out, ramp.At(i));
    out = write_text(text + begin, end - begin, out);
    out = tags.Close(out);
    begin = end;
  }
  if (PieceHasHeart(first, count)) PutHeartTag(out, HeartColor(), heart);
}

std::size_t GradientMarkupForm::Size(Encoding encoding) const {
  switch (encoding) {
    case Encoding::Utf16:
      return utf16_units_ * sizeof(char16_t);
    case Encoding::Utf8:
      if (!utf8_size_) utf8_size_ = PieceSize(encoding, 1, ends_.size());
      return *utf8_size_;
    case Encoding::ShiftJis:
      if (!shift_jis_size_) shift_jis_size_ = PieceSize(encoding, 1, ends_.size());
      return *shift_jis_size_;
    case Encoding::Latin1:
      return utf16_units_;
  }
  return 0;
}

std::size_t GradientMarkupForm::PieceSize(Encoding encoding, std::size_t first,
                                          std::size_t count) const {
  const std::u16string_view text = PieceText(first, count);
  const bool heart = PieceHasHeart(first, count);
  const std::size_t tags = TagsSize(count, heart);
  switch (encoding) {
    case Encoding::Utf16:
      return (tags + text.size() + (heart ? kHeartUtf16.size() : 0)) * sizeof(char16_t);
    case Encoding::Utf8:
      return tags + utf8::Size(text) + (heart ? kHeartUtf8.size() : 0);
    case Encoding::ShiftJis:
      return tags + code_page_932::Size(text) + (heart ? kHeartShiftJis.size() : 0);
    case Encoding::Latin1:
      return tags + text.size() + (heart ? kHeartLatin1.size() : 0);
  }
  return 0;
}

void GradientMarkupForm::Write(Encoding encoding, char* out) const {
  WritePiece(encoding, 1, ends_.size(), out);
}

void GradientMarkupForm::WritePiece(Encoding encoding, std::size_t first, std::size_t count,
                                    char* out) const {
  switch (encoding) {
    case Encoding::Utf16:
      WriteForm(
          reinterpret_cast<char16_t*>(out), first, count,
          [](const char16_t* character, std::size_t units, char16_t* to) {
            if (units == 1) {
              *to = *character;
              return to + 1;
            }
            return std::copy(character, character + units, to);
          },
          kHeartUtf16);
      return;
    case Encoding::Utf8:
      WriteForm(
          out, first, count,
          [](const char16_t* character, std::size_t units, char* to) {
            // Most characters are one unit below the surrogates.
            const char16_t unit = *character;
            if (units == 1 && unit < 0x80) {
              *to = static_cast<char>(unit);
              return to + 1;
            }
            if (units == 1 && !U16_IS_SURROGATE(unit)) {
              std::size_t written = 0;
              U8_APPEND_UNSAFE(reinterpret_cast<unsigned char*>(to), written, unit);
              return to + written;
            }
            return utf8::Write(std::u16string_view(character, units), to);
          },
          kHeartUtf8);
      return;
    case Encoding::ShiftJis: {
      const code_page_932::Writer writer;
      WriteForm(
          out, first, count,
          [&writer](const char16_t* character, std::size_t units, char* to) {
            return writer.Write(std::u16string_view(character, units), to);
          },
          kHeartShiftJis);
      return;
    }
    case Encoding::Latin1:
      WriteForm(
          out, first, count,
          [](const char16_t* character, std::size_t units, char* to) {
            return latin1::Write(std::u16string_view(character, units), to);
          },
          kHeartLatin1);
      return;
  }
}

std::u16string GradientMarkupForm::Head(
    std::size_t count, const std::function<std::u16string(std::u16string_view)>& character) const {
  const TagPieces<char16_t>& tags = kTags<char16_t>;
  const Ramp ramp(first_, last_, ends_.size());
  std::array<char16_t, TagPieces<char16_t>::kOpenUnits> open{};
  std::u16string head;
  for (std::size_t i = 1; i <= std::min(count, ends_.size()); ++i) {
    tags.Open(open.data(), ramp.At(i));
    head.append(open.data(), open.size());
    const std::u16string_view text = Character(i);
    head.append(character ? character(text) : std::u16string(text));
    head.append(tags.close.data(), tags.close.size());
  }
  return head;
}

std::u16string GradientMarkupForm::heart() const {
  if (!heart_wanted_) return {};
  const std::string color = HeartColor();
  return HeartTag(std::u16string(color.begin(), color.end()));
}

std::u16string GradientMarkup(std::u16string_view text, ColorValue start, ColorValue end,
                              bool heart_wanted) {
  return GradientMarkupForm(std::u16string(text), start, end, heart_wanted).Utf16();
}

}  // namespace velunari
