#pragma once

#include <QColor>

#include "color_value.h"

namespace velunari {

// A plain colour value (0x00BBGGRR) as Qt's colour, and back.
inline QColor ToQColor(ColorValue value) {
  const ChannelSet channels = SplitColor(value);
  return QColor(channels.red, channels.green, channels.blue);
}

inline ColorValue ToColorValue(const QColor& color) {
  const QColor rgb = color.toRgb();
  return static_cast<ColorValue>(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

}  // namespace velunari
