#include "color_value.h"

namespace velunari {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

template <typename Unit>
Unit* WriteHexPair(Unit* out, int channel) {
  const unsigned low_byte = static_cast<unsigned>(channel) & 0xFFu;
  *out++ = static_cast<Unit>(kHexDigits[low_byte >> 4]);
  *out++ = static_cast<Unit>(kHexDigits[low_byte & 0xFu]);
  return out;
}

template <typename Unit>
Unit* WriteRedGreenBlue(Unit* out, const ChannelSet& channels) {
  out = WriteHexPair(out, channels.red);
  out = WriteHexPair(out, channels.green);
  return WriteHexPair(out, channels.blue);
}

}  // namespace

std::u16string ColorHex(ColorValue value) {
  const ChannelSet channels = SplitColor(value);
  std::u16string digits(6, u'0');
  char16_t* out = WriteHexPair(digits.data(), channels.blue);
  out = WriteHexPair(out, channels.green);
  WriteHexPair(out, channels.red);
  return digits;
}

ChannelSet SplitColor(ColorValue value) {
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

char16_t* WriteMarkupColor(char16_t* out, const ChannelSet& channels) {
  return WriteRedGreenBlue(out, channels);
}

char* WriteMarkupColor(char* out, const ChannelSet& channels) {
  return WriteRedGreenBlue(out, channels);
}

}  // namespace velunari
