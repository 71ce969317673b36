/*
 * Runs each colour through ColorHex, SplitColor and MarkupColor and compares the results with a
 * worked row. The value holds red in its lowest byte and blue in its third, while markup wants red
 * first, so 0x000A0B0C reads 0A0B0C as a number and 0C0B0A in a tag.
 */
#include "color_value.h"

#include <gtest/gtest.h>

namespace velunari {
namespace {

struct ColorCase {
  ColorValue value;
  std::u16string color_hex;
  ChannelSet channels;
  std::u16string markup_color;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << std::hex << c.value; }

class ColorValueTest : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorValueTest, SplitsIntoChannelsAndReversesIntoMarkupOrder) {
  const ColorCase& c = GetParam();
  EXPECT_EQ(ColorHex(c.value), c.color_hex);
  const ChannelSet channels = SplitColor(c.value);
  EXPECT_EQ(channels, c.channels);
  // Built from the channels just split, not from the row's, so a wrong split can fail here too.
  EXPECT_EQ(MarkupColor(channels.red, channels.green, channels.blue), c.markup_color);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ColorValueTest,
    testing::Values(
        ColorCase{0x00000000, u"000000", {0, 0, 0}, u"000000"},
        ColorCase{0x000000FF, u"0000FF", {255, 0, 0}, u"FF0000"},
        ColorCase{0x00FF0000, u"FF0000", {0, 0, 255}, u"0000FF"},
        ColorCase{0x00ABCDEF, u"ABCDEF", {0xEF, 0xCD, 0xAB}, u"EFCDAB"},
        ColorCase{0x000A0B0C, u"0A0B0C", {0x0C, 0x0B, 0x0A}, u"0C0B0A"},
        // A system colour reference keeps only its low 24 bits.
        ColorCase{static_cast<ColorValue>(0x8000000F), u"00000F", {15, 0, 0}, u"0F0000"},
        ColorCase{static_cast<ColorValue>(0xFFFFFFFF), u"FFFFFF", {255, 255, 255}, u"FFFFFF"}));

// 171 is 10 * 16 + 11, hence AB; 9 needs its leading zero to keep a colour six digits long.
TEST(HexPairTest, WritesTwoUppercaseDigits) {
  EXPECT_EQ(HexPair(0), u"00");
  EXPECT_EQ(HexPair(9), u"09");
  EXPECT_EQ(HexPair(171), u"AB");
  EXPECT_EQ(HexPair(255), u"FF");
}

}  // namespace
}  // namespace velunari
