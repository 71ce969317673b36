#pragma once

#include <QString>
#include <optional>

#include "color_value.h"

namespace velunari {

// The colour a --start or --end option gives: "#RRGGBB" (hexadecimal
// digits in either case), or a colour name Qt knows ("red",
// "darkslateblue": the SVG names), as a plain colour value. Nothing for
// anything else, a name for no opaque colour ("transparent") included: the
// markup has no transparency.
std::optional<ColorValue> ParseColor(const QString& written);

}  // namespace velunari
