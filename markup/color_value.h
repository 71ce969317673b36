#pragma once

#include <cstdint>
#include <string>

namespace velunari {

// The colour a swatch holds: 0x00BBGGRR for a plain colour. With the top bit
// set it refers to a system colour instead; only the low 24 bits are ever
// used, so such a reference reads as the plain colour of its index.
using ColorValue = std::int32_t;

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

// MarkupColor written straight into a buffer; returns the end of the six
// digits. Long markup is built in place with it.
char16_t* WriteMarkupColor(char16_t* out, const ChannelSet& channels);
char* WriteMarkupColor(char* out, const ChannelSet& channels);

}  // namespace velunari
