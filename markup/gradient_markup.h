#pragma once

#include <string>
#include <string_view>

#include "color_value.h"

namespace velunari {

// Every character of text in its own FONT tag, the colours running from
// start to end; with heart_wanted, closed by a heart in the last colour.
std::u16string GradientMarkup(std::u16string_view text, ColorValue start, ColorValue end,
                              bool heart_wanted);

// The closing heart in the given colour text (six digits, or empty when the
// text had no characters).
std::u16string HeartTag(std::u16string_view color_text);

}  // namespace velunari
