#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "color_value.h"
#include "text_source.h"

namespace velunari {

// Every character of text in its own FONT tag, the colours running from
// start to end; with heart_wanted, closed by a heart in the last colour.
//
// The markup is measured first and written afterwards, so that a caller can
// write it straight into a buffer of its own of exactly the right size. The
// form views text: the text must outlive it.
class GradientMarkupForm final : public TextSource {
 public:
  GradientMarkupForm(std::u16string_view text, ColorValue start, ColorValue end, bool heart_wanted);

  std::size_t size() const override { return size_; }
  void WriteTo(char16_t* out) const override;

  // How many characters the text has.
  std::size_t characters() const { return ends_.size(); }
  // The text of the character at `position`, counted from 1.
  std::u16string_view Character(std::size_t position) const;
  // The markup of the first `count` characters (of all, when there are
  // fewer) as it begins the whole markup, each in the colour the whole text
  // gives it; the heart is not part of it. When `character` is given, it
  // writes each character instead (to escape it for display, say).
  std::u16string Head(
      std::size_t count,
      const std::function<std::u16string(std::u16string_view)>& character = {}) const;
  // The closing heart tag, or nothing.
  const std::u16string& heart() const { return heart_; }

 private:
  // Calls each(colour digits, character) for the first `count` characters.
  template <typename Each>
  void ForEachCharacter(std::size_t count, Each&& each) const;

  std::u16string_view text_;
  ChannelSet first_;
  ChannelSet last_;
  std::vector<std::int32_t> ends_;  // where each character ends
  std::u16string heart_;            // the closing heart tag, or nothing
  std::size_t size_ = 0;
};

std::u16string GradientMarkup(std::u16string_view text, ColorValue start, ColorValue end,
                              bool heart_wanted);

// The closing heart in the given colour text (six digits, or empty when the
// text had no characters).
std::u16string HeartTag(std::u16string_view color_text);

}  // namespace velunari
