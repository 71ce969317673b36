#pragma once

#include <span>

#include "color_value.h"

namespace velunari {

struct NamedColor {
  const char* name;  // lower case, no spaces
  ColorValue value;
};

// Qt's names of opaque colours (the SVG names), sorted by name; written
// from QColor when the program is built.
extern const std::span<const NamedColor> kNamedColors;

}  // namespace velunari
