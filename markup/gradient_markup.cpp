#include "gradient_markup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "characters.h"

namespace velunari {
namespace {

constexpr std::u16string_view kFontOpen = u"<FONT COLOR=#";
constexpr std::u16string_view kFontAfterColor = u">";
constexpr std::u16string_view kFontClose = u"</FONT>";
constexpr std::u16string_view kHeartOpen = u"<FONT FACE=\"Symbol\" color=#";
// U+FF69 is byte 0xA9 in code page 932, which the Symbol face draws as a heart.
constexpr std::u16string_view kHeartClose = u">\uFF69</FONT>";
constexpr std::size_t kColorDigits = 6;
constexpr std::size_t kTagUnits =
    kFontOpen.size() + kColorDigits + kFontAfterColor.size() + kFontClose.size();

char16_t* Put(char16_t* out, std::u16string_view piece) {
  return std::copy(piece.begin(), piece.end(), out);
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
  std::u16string tag;
  tag.reserve(kHeartOpen.size() + color_text.size() + kHeartClose.size());
  tag.append(kHeartOpen).append(color_text).append(kHeartClose);
  return tag;
}

GradientMarkupForm::GradientMarkupForm(std::u16string_view text, ColorValue start, ColorValue end,
                                       bool heart_wanted)
    : text_(text), first_(SplitColor(start)), last_(SplitColor(end)), ends_(CharacterEnds(text)) {
  const std::size_t n = ends_.size();
  // The heart takes the last character's colour: the end colour, or the start
  // colour when there is only one character, or none at all.
  if (heart_wanted) {
    const ChannelSet& heart_channels = n == 1 ? first_ : last_;
    heart_ = HeartTag(
        n == 0 ? std::u16string()
               : MarkupColor(heart_channels.red, heart_channels.green, heart_channels.blue));
  }
  size_ = n * kTagUnits + text.size() + heart_.size();
}

std::u16string_view GradientMarkupForm::Character(std::size_t position) const {
  const auto begin = position == 1 ? std::size_t{0} : static_cast<std::size_t>(ends_[position - 2]);
  return text_.substr(begin, static_cast<std::size_t>(ends_[position - 1]) - begin);
}

template <typename Each>
void GradientMarkupForm::ForEachCharacter(std::size_t count, Each&& each) const {
  const Ramp ramp(first_, last_, ends_.size());
  std::array<char16_t, kColorDigits> color{};
  std::size_t begin = 0;
  for (std::size_t i = 1; i <= std::min(count, ends_.size()); ++i) {
    WriteMarkupColor(color.data(), ramp.At(i));
    const auto end = static_cast<std::size_t>(ends_[i - 1]);
    each(std::u16string_view(color.data(), color.size()), text_.substr(begin, end - begin));
    begin = end;
  }
}

void GradientMarkupForm::WriteTo(char16_t* out) const {
  ForEachCharacter(ends_.size(), [&out](std::u16string_view color, std::u16string_view text) {
    out = Put(out, kFontOpen);
    out = Put(out, color);
    out = Put(out, kFontAfterColor);
    out = Put(out, text);
    out = Put(out, kFontClose);
  });
  Put(out, heart_);
}

std::u16string GradientMarkupForm::Head(
    std::size_t count, const std::function<std::u16string(std::u16string_view)>& character) const {
  std::u16string head;
  ForEachCharacter(count, [&](std::u16string_view color, std::u16string_view text) {
    head.append(kFontOpen).append(color).append(kFontAfterColor);
    head.append(character ? character(text) : std::u16string(text)).append(kFontClose);
  });
  return head;
}

std::u16string GradientMarkup(std::u16string_view text, ColorValue start, ColorValue end,
                              bool heart_wanted) {
  const GradientMarkupForm form(text, start, end, heart_wanted);
  std::u16string markup(form.size(), u'\0');
  form.WriteTo(markup.data());
  return markup;
}

}  // namespace velunari
