#pragma once

#include <cstdint>
#include <string>

namespace velunari {

// The colour a swatch holds: 0x00BBGGRR for a plain colour. With the top bit
// set it refers to a system colour instead; only the low 24 bits are ever
// used, so such a reference reads as the plain colour of its index.
using ColorValue = std::int32_t;

// The reference to the system colour for the face of buttons (index 15)
// that a swatch holds until a colour is picked for it.
inline constexpr auto kButtonFaceColor = static_cast<ColorValue>(0x8000000F);

struct ChannelSet {
  int red = 0;
  int green = 0;
  int blue = 0;

  friend bool operator==(const ChannelSet&, const ChannelSet&) = default;
};

// Six uppercase hexadecimal digits of the low 24 bits, in the value's own
// order: blue, green, red.
std::u16string ColorHex(ColorValue value);

ChannelSet SplitColor(ColorValue value);

// Two uppercase hexadecimal digits: the last two of the value written in hex.
std::u16string HexPair(int channel);

// The six digits that follow "#" in the markup: red, green, blue.
std::u16string MarkupColor(int red, int green, int blue);

// HexPair written straight into a buffer of UTF-16 units or of bytes;
// returns the end of the two digits.
template <typename Unit>
constexpr Unit* WriteHexPair(Unit* out, int channel) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  const unsigned low_byte = static_cast<unsigned>(channel) & 0xFFu;
  *out++ = static_cast<Unit>(kDigits[low_byte >> 4]);
  *out++ = static_cast<Unit>(kDigits[low_byte & 0xFu]);
  return out;
}

// MarkupColor written straight into a buffer; returns the end of the six
// digits. Long markup writes one for every character, so it is inline.
template <typename Unit>
constexpr Unit* WriteMarkupColor(Unit* out, const ChannelSet& channels) {
  return WriteHexPair(WriteHexPair(WriteHexPair(out, channels.red), channels.green), channels.blue);
}

}  // namespace velunari
