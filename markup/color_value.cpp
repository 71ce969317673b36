/*
 * Takes a packed colour apart into channels and writes channels as hexadecimal digits, blue first
 * in ColorHex and red first in MarkupColor, so 0x00FF8001 reads FF8001 in one and 0180FF in the
 * other.
 */
#include "color_value.h"

namespace velunari {

std::u16string ColorHex(ColorValue value) {
  const ChannelSet channels = SplitColor(value);
  std::u16string digits(6, u'0');
  char16_t* out = WriteHexPair(digits.data(), channels.blue);
  out = WriteHexPair(out, channels.green);
  WriteHexPair(out, channels.red);
  return digits;
}

ChannelSet SplitColor(ColorValue value) {
  // Unsigned, so shifting a value with the top bit set brings in zeros; the masks leave the top
  // byte out.
  const auto bits = static_cast<std::uint32_t>(value);
  return ChannelSet{
      .red = static_cast<int>(bits & 0xFFu),
      .green = static_cast<int>((bits >> 8) & 0xFFu),
      .blue = static_cast<int>((bits >> 16) & 0xFFu),
  };
}

std::u16string HexPair(int channel) {
  std::u16string digits(2, u'0');
  WriteHexPair(digits.data(), channel);
  return digits;
}

std::u16string MarkupColor(int red, int green, int blue) {
  std::u16string digits(6, u'0');
  WriteMarkupColor(digits.data(), ChannelSet{red, green, blue});
  return digits;
}

}  // namespace velunari
