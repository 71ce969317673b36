#include "gradient_markup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "characters.h"
#include "encoding_writers.h"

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

template <typename Unit, typename Piece>
constexpr Unit* Put(Unit* out, const Piece& piece) {
  for (const auto unit : piece) *out++ = static_cast<Unit>(unit);
  return out;
}

// A tag with its colour digits still to fill in, in an encoding's units:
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
// characters), then the heart's character in the encoding's units.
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
  constexpr std::u16string_view heart = encoding_writers::Utf16::kHeart;
  std::u16string tag(HeartTagSize(color_text.size(), heart.size()), u'\0');
  PutHeartTag(tag.data(), color_text, heart);
  return tag;
}

GradientMarkupSource::GradientMarkupSource(std::u16string text, ColorValue start, ColorValue end,
                                           bool heart_wanted)
    : text_(std::move(text)),
      first_(SplitColor(start)),
      last_(SplitColor(end)),
      ends_(CharacterEnds(text_)),
      heart_wanted_(heart_wanted) {}

std::size_t GradientMarkupSource::TagsSize(std::size_t count, bool heart) const {
  const std::size_t n = ends_.size();
  return count * kTagUnits + (heart ? HeartTagSize(n == 0 ? 0 : kColorDigits, 0) : 0);
}

// The heart takes the last character's colour: the end colour, or the start
// colour when there is only one character, or none at all.
std::string GradientMarkupSource::HeartColor() const {
  const std::size_t n = ends_.size();
  if (n == 0) return {};
  std::string digits(kColorDigits, '0');
  WriteMarkupColor(digits.data(), n == 1 ? first_ : last_);
  return digits;
}

std::u16string_view GradientMarkupSource::Character(std::size_t position) const {
  return PieceText(position, 1);
}

std::u16string_view GradientMarkupSource::PieceText(std::size_t first, std::size_t count) const {
  if (count == 0) return {};
  const auto begin = first == 1 ? std::size_t{0} : static_cast<std::size_t>(ends_[first - 2]);
  const auto end = static_cast<std::size_t>(ends_[first + count - 2]);
  return std::u16string_view(text_).substr(begin, end - begin);
}

// The heart follows the last character, or stands alone after no text.
bool GradientMarkupSource::PieceHasHeart(std::size_t first, std::size_t count) const {
  const std::size_t n = ends_.size();
  return heart_wanted_ && first + count == n + 1 && (count > 0 || n == 0);
}

template <typename Writer>
class GradientMarkupSource::EncodingWriting final : public Writing {
 public:
  using Unit = typename Writer::Unit;

  // The piece of `count` characters from `first`.
  EncodingWriting(const GradientMarkupSource& source, char* out, std::size_t first,
                  std::size_t count)
      : source_(source),
        ramp_(source.first_, source.last_, source.ends_.size()),
        start_(reinterpret_cast<Unit*>(out)),
        out_(start_),
        next_(first),
        end_(first + count),
        begin_(first == 1 ? 0 : static_cast<std::size_t>(source.ends_[first - 2])),
        heart_(source.PieceHasHeart(first, count)) {}

  std::size_t WriteUpTo(std::size_t bytes) override {
    const auto& tags = kTags<Unit>;
    const char16_t* text = source_.text_.data();
    const std::vector<std::int32_t>& ends = source_.ends_;
    // At least `bytes`, in whole units.
    const std::size_t wanted = bytes / sizeof(Unit) + (bytes % sizeof(Unit) != 0 ? 1 : 0);
    // Kept in locals for the loop: stores through a char* could otherwise be
    // taken to change the members.
    Unit* out = out_;
    std::size_t next = next_;
    std::size_t begin = begin_;
    // Whole characters with their tags, then the heart.
    while (next < end_ && static_cast<std::size_t>(out - start_) < wanted) {
      const auto end = static_cast<std::size_t>(ends[next - 1]);
      out = tags.Open(out, ramp_.At(next));
      out = writer_.Write(std::u16string_view(text + begin, end - begin), out);
      out = tags.Close(out);
      begin = end;
      ++next;
    }
    if (next == end_ && heart_ && static_cast<std::size_t>(out - start_) < wanted) {
      out = PutHeartTag(out, source_.HeartColor(), Writer::kHeart);
      heart_ = false;
    }
    out_ = out;
    next_ = next;
    begin_ = begin;
    return static_cast<std::size_t>(out - start_) * sizeof(Unit);
  }

 private:
  const GradientMarkupSource& source_;
  Writer writer_;
  Ramp ramp_;
  Unit* start_;
  Unit* out_;
  std::size_t next_;   // the next character to write, counted from 1
  std::size_t end_;    // the one after the piece
  std::size_t begin_;  // where the next character begins in the text
  bool heart_;         // still to write
};

std::size_t GradientMarkupSource::Size(Encoding encoding) const {
  std::optional<std::size_t>& size = sizes_[static_cast<std::size_t>(encoding)];
  if (!size) size = PieceSize(encoding, 1, ends_.size());
  return *size;
}

std::size_t GradientMarkupSource::PieceSize(Encoding encoding, std::size_t first,
                                            std::size_t count) const {
  return encoding_writers::WithWriter(encoding, [&](const auto& writer) {
    using Writer = std::decay_t<decltype(writer)>;
    const bool heart = PieceHasHeart(first, count);
    const std::size_t units = TagsSize(count, heart) + writer.Units(PieceText(first, count)) +
                              (heart ? Writer::kHeart.size() : 0);
    return units * sizeof(typename Writer::Unit);
  });
}

void GradientMarkupSource::Write(Encoding encoding, char* out) const {
  WritePiece(encoding, 1, ends_.size(), out);
}

void GradientMarkupSource::WritePiece(Encoding encoding, std::size_t first, std::size_t count,
                                      char* out) const {
  encoding_writers::WithWriter(encoding, [&](const auto& writer) {
    using Writer = std::decay_t<decltype(writer)>;
    EncodingWriting<Writer>(*this, out, first, count)
        .WriteUpTo(std::numeric_limits<std::size_t>::max());
  });
}

std::unique_ptr<MarkupSource::Writing> GradientMarkupSource::StartWriting(Encoding encoding,
                                                                          char* out) const {
  return encoding_writers::WithWriter(
      encoding, [&](const auto& writer) -> std::unique_ptr<Writing> {
        using Writer = std::decay_t<decltype(writer)>;
        return std::make_unique<EncodingWriting<Writer>>(*this, out, 1, ends_.size());
      });
}

std::u16string GradientMarkupSource::Head(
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

std::u16string GradientMarkupSource::heart() const {
  if (!heart_wanted_) return {};
  const std::string color = HeartColor();
  return HeartTag(std::u16string(color.begin(), color.end()));
}

std::u16string GradientMarkup(std::u16string_view text, ColorValue start, ColorValue end,
                              bool heart_wanted) {
  return GradientMarkupSource(std::u16string(text), start, end, heart_wanted).Utf16();
}

}  // namespace velunari
