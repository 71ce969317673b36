#include "gradient_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "icu_reference.h"

namespace velunari {
namespace {

constexpr std::u16string_view kTagStart = u"<FONT COLOR=#";

// The markup in one encoding, written into a buffer of exactly its size.
std::string Written(const MarkupSource& markup, Encoding encoding) {
  std::string bytes(markup.Size(encoding), '\0');
  markup.Write(encoding, bytes.data());
  return bytes;
}

// The colour texts of the FONT tags, in order.
std::vector<std::u16string> TagColors(std::u16string_view markup) {
  std::vector<std::u16string> colors;
  for (std::size_t at = markup.find(kTagStart); at != markup.npos;
       at = markup.find(kTagStart, at + 1)) {
    colors.emplace_back(markup.substr(at + kTagStart.size(), 6));
  }
  return colors;
}

// The characters the FONT tags enclose, in order.
std::vector<std::u16string> TagContents(std::u16string_view markup) {
  std::vector<std::u16string> contents;
  for (std::size_t at = markup.find(kTagStart); at != markup.npos;
       at = markup.find(kTagStart, at + 1)) {
    const std::size_t begin = at + kTagStart.size() + 7;
    contents.emplace_back(markup.substr(begin, markup.find(u"</FONT>", begin) - begin));
  }
  return contents;
}

std::u16string Repeat(std::u16string_view unit, int times) {
  std::u16string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

struct Ramp {
  const char* name;
  int length;
  ColorValue start;
  ColorValue end;
  std::vector<std::u16string> colors;
};

void PrintTo(const Ramp& r, std::ostream* os) { *os << r.name; }

class GradientRampTest : public testing::TestWithParam<Ramp> {};

TEST_P(GradientRampTest, GivesEachCharacterItsColor) {
  const Ramp& ramp = GetParam();
  // Japanese and ASCII alike count one character a unit.
  const std::u16string text = Repeat(u"あa", ramp.length).substr(0, ramp.length);
  const std::u16string markup = GradientMarkup(text, ramp.start, ramp.end, false);
  EXPECT_EQ(TagColors(markup), ramp.colors);
  std::vector<std::u16string> units;
  for (char16_t unit : text) units.emplace_back(1, unit);
  EXPECT_EQ(TagContents(markup), units);
}

constexpr ColorValue kBlack = 0x00000000;
constexpr ColorValue kWhite = 0x00FFFFFF;
constexpr ColorValue kRed = 0x000000FF;
constexpr ColorValue kBlue = 0x00FF0000;
constexpr auto kButtonFace = static_cast<ColorValue>(0x8000000F);

INSTANTIATE_TEST_SUITE_P(
    WorkedResults, GradientRampTest,
    testing::Values(
        Ramp{"BlackToWhite",
             5,
             kBlack,
             kWhite,
             {u"000000", u"666666", u"999999", u"CCCCCC", u"FFFFFF"}},
        Ramp{"WhiteToBlackFloorsDownwards",
             4,
             kWhite,
             kBlack,
             {u"FFFFFF", u"7F7F7F", u"3F3F3F", u"000000"}},
        Ramp{"RedToBlueThree", 3, kRed, kBlue, {u"FF0000", u"5500AA", u"0000FF"}},
        Ramp{"RedToBlueFour", 4, kRed, kBlue, {u"FF0000", u"7F007F", u"3F00BF", u"0000FF"}},
        Ramp{"ToRed100", 3, kBlack, 0x00000064, {u"000000", u"420000", u"640000"}},
        Ramp{"BlackToRedTen",
             10,
             kBlack,
             kRed,
             {u"000000", u"330000", u"4C0000", u"660000", u"7F0000", u"990000", u"B20000",
              u"CC0000", u"E50000", u"FF0000"}},
        Ramp{"TwoCharactersTakeBothEnds", 2, kRed, kBlue, {u"FF0000", u"0000FF"}},
        Ramp{"OneCharacterTakesTheStart", 1, kRed, kBlue, {u"FF0000"}},
        Ramp{
            "EqualColors", 4, 0x00123456, 0x00123456, {u"563412", u"563412", u"563412", u"563412"}},
        Ramp{"ButtonFaceOnBothSwatches",
             3,
             kButtonFace,
             kButtonFace,
             {u"0F0000", u"0F0000", u"0F0000"}},
        // Double-precision order: 122 / 14 * 7 is 60.99999999999999, so the
        // seventh character is 3C, not 3D.
        Ramp{"FourteenUpwards",
             14,
             kBlack,
             0x0000007A,
             {u"000000", u"110000", u"1A0000", u"220000", u"2B0000", u"340000", u"3C0000",
              u"450000", u"4E0000", u"570000", u"5F0000", u"680000", u"710000", u"7A0000"}},
        // 58 down to 0: the seventh is 1C, not 1D.
        Ramp{"FourteenDownwards",
             14,
             0x0000003A,
             kBlack,
             {u"3A0000", u"310000", u"2D0000", u"290000", u"250000", u"210000", u"1C0000",
              u"180000", u"140000", u"100000", u"0C0000", u"080000", u"040000", u"000000"}}),
    [](const testing::TestParamInfo<Ramp>& info) { return std::string(info.param.name); });

// The heart tag in each encoding: ♥ (U+2665) in the text encodings, the byte 0xA9
// in Shift_JIS. A heart the user typed is a character like any other: in
// Shift_JIS, which lacks it, a reference.
struct Heart {
  const char* name;
  std::u16string text;
  bool heart_wanted;
  std::u16string markup;  // UTF-16, and as UTF-8
  std::string shift_jis;
};

void PrintTo(const Heart& h, std::ostream* os) { *os << h.name; }

class GradientHeartTest : public testing::TestWithParam<Heart> {};

TEST_P(GradientHeartTest, EachEncodingCarriesItsHeart) {
  const Heart& h = GetParam();
  const GradientMarkupSource gradient(h.text, kRed, kBlue, h.heart_wanted);
  EXPECT_EQ(gradient.Utf16(), h.markup);
  EXPECT_EQ(GradientMarkup(h.text, kRed, kBlue, h.heart_wanted), h.markup);
  EXPECT_EQ(Written(gradient, Encoding::Utf8), icu_reference::Utf8(h.markup));
  EXPECT_EQ(Written(gradient, Encoding::ShiftJis), h.shift_jis);
}

INSTANTIATE_TEST_SUITE_P(
    Hearts, GradientHeartTest,
    testing::Values(
        Heart{"AfterThreeCharacters", u"赤紫青", true,
              u"<FONT COLOR=#FF0000>赤</FONT><FONT COLOR=#5500AA>紫</FONT>"
              u"<FONT COLOR=#0000FF>青</FONT><FONT FACE=\"Symbol\" color=#0000FF>♥</FONT>",
              "<FONT COLOR=#FF0000>\x90\xD4</FONT><FONT COLOR=#5500AA>\x8E\x87</FONT>"
              "<FONT COLOR=#0000FF>\x90\xC2</FONT><FONT FACE=\"Symbol\" color=#0000FF>\xA9</FONT>"},
        Heart{"AfterTwoEmoji", u"😀👍🏽", true,
              u"<FONT COLOR=#FF0000>😀</FONT><FONT COLOR=#0000FF>👍🏽</FONT>"
              u"<FONT FACE=\"Symbol\" color=#0000FF>♥</FONT>",
              "<FONT COLOR=#FF0000>&#x1F600;</FONT><FONT COLOR=#0000FF>&#x1F44D;&#x1F3FD;</FONT>"
              "<FONT FACE=\"Symbol\" color=#0000FF>\xA9</FONT>"},
        // One character: it and its heart take the start colour.
        Heart{"AfterOneCharacter", u"A", true,
              u"<FONT COLOR=#FF0000>A</FONT><FONT FACE=\"Symbol\" color=#FF0000>♥</FONT>",
              "<FONT COLOR=#FF0000>A</FONT><FONT FACE=\"Symbol\" color=#FF0000>\xA9</FONT>"},
        // No characters: the heart alone, with an empty colour.
        Heart{"Alone", u"", true, u"<FONT FACE=\"Symbol\" color=#>♥</FONT>",
              "<FONT FACE=\"Symbol\" color=#>\xA9</FONT>"},
        Heart{"NoneWanted", u"", false, u"", ""},
        Heart{"TypedAndWanted", u"♥", true,
              u"<FONT COLOR=#FF0000>♥</FONT><FONT FACE=\"Symbol\" color=#FF0000>♥</FONT>",
              "<FONT COLOR=#FF0000>&#x2665;</FONT><FONT FACE=\"Symbol\" color=#FF0000>\xA9</FONT>"},
        Heart{"TypedOnly", u"♥♥", false,
              u"<FONT COLOR=#FF0000>♥</FONT><FONT COLOR=#0000FF>♥</FONT>",
              "<FONT COLOR=#FF0000>&#x2665;</FONT><FONT COLOR=#0000FF>&#x2665;</FONT>"},
        // The halfwidth katakana the heart once was is a character of its own.
        Heart{"TypedHalfwidthSmallU", u"ｩ", false, u"<FONT COLOR=#FF0000>ｩ</FONT>",
              "<FONT COLOR=#FF0000>\xA9</FONT>"}),
    [](const testing::TestParamInfo<Heart>& info) { return std::string(info.param.name); });

// X11's STRING carries Latin-1: a byte a UTF-16 unit, "?" for every unit
// Latin-1 lacks, the heart's ♥ included.
TEST(GradientMarkupSourceTest, Latin1KeepsALatin1UnitAndMarksTheRest) {
  const GradientMarkupSource gradient(u"é字😀", kRed, kBlue, true);
  EXPECT_EQ(Written(gradient, Encoding::Latin1),
            "<FONT COLOR=#FF0000>\xE9</FONT><FONT COLOR=#5500AA>?</FONT>"
            "<FONT COLOR=#0000FF>??"
            "</FONT><FONT FACE=\"Symbol\" color=#0000FF>?</FONT>");
}

// Written a part at a time, as a long markup goes to a reader in pieces:
// each part ends after the bytes asked for (whole characters with their
// tags), never past the end, and the parts put together are the markup
// written whole.
TEST(GradientMarkupSourceTest, WrittenInPartsIsWrittenWhole) {
  for (const std::u16string& text :
       {std::u16string(u"赤紫青"), std::u16string(u"a😀e\u0301\u0301👍🏽ｩ\xD800"),
        std::u16string()}) {
    for (const bool heart : {false, true}) {
      const GradientMarkupSource gradient(text, kRed, kBlue, heart);
      for (const Encoding encoding :
           {Encoding::Utf16, Encoding::Utf8, Encoding::ShiftJis, Encoding::Latin1}) {
        const std::string whole = Written(gradient, encoding);
        for (const std::size_t part : {1, 5, 64}) {
          std::string bytes(whole.size(), '\0');
          const auto writing = gradient.StartWriting(encoding, bytes.data());
          std::size_t written = 0;
          for (std::size_t asked = part; written < whole.size(); asked += part) {
            const std::size_t now = writing->WriteUpTo(asked);
            EXPECT_GE(now, std::min(asked, whole.size()));
            EXPECT_LE(now, whole.size());
            written = now;
          }
          EXPECT_EQ(bytes, whole) << "part of " << part << " bytes, encoding "
                                  << static_cast<int>(encoding);
        }
      }
    }
  }
}

TEST(GradientMarkupTest, CopiesMarkupCharactersAndSpacesUnescaped) {
  EXPECT_EQ(GradientMarkup(u"< &", kBlack, kBlack, false),
            u"<FONT COLOR=#000000><</FONT><FONT COLOR=#000000> </FONT>"
            u"<FONT COLOR=#000000>&</FONT>");
}

struct Clustering {
  const char* name;
  std::u16string text;
  std::vector<std::u16string> characters;
};

void PrintTo(const Clustering& c, std::ostream* os) { *os << c.name; }

class GradientClusterTest : public testing::TestWithParam<Clustering> {};

// Emoji, flags and combining sequences stay whole inside one tag, and the
// gradient counts them as one character each.
TEST_P(GradientClusterTest, KeepsEachCharacterWholeInOneTag) {
  const Clustering& c = GetParam();
  const std::u16string markup = GradientMarkup(c.text, kBlack, kWhite, false);
  EXPECT_EQ(TagContents(markup), c.characters);
  const std::vector<std::u16string> colors = TagColors(markup);
  ASSERT_EQ(colors.size(), c.characters.size());
  EXPECT_EQ(colors.back(), c.characters.size() == 1 ? u"000000" : u"FFFFFF");
}

INSTANTIATE_TEST_SUITE_P(
    Characters, GradientClusterTest,
    testing::Values(
        Clustering{"Emoji", u"a\U0001F600b", {u"a", u"\U0001F600", u"b"}},
        Clustering{"Flag",
                   u"\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8",
                   {u"\U0001F1EF\U0001F1F5", u"\U0001F1FA\U0001F1F8"}},
        Clustering{"SkinTone", u"\U0001F44D\U0001F3FD!", {u"\U0001F44D\U0001F3FD", u"!"}},
        Clustering{"JoinedFamily",
                   u"\U0001F468\u200D\U0001F469\u200D\U0001F467x",
                   {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", u"x"}},
        Clustering{"CombiningAccent", u"e\u0301te\u0301", {u"e\u0301", u"t", u"e\u0301"}},
        Clustering{"CombiningVoicedMark", u"か\u3099き", {u"か\u3099", u"き"}},
        Clustering{"HalfwidthVoicedMark",
                   u"\uFF76\uFF9E\uFF8A\uFF9F\uFF71",
                   {u"\uFF76\uFF9E", u"\uFF8A\uFF9F", u"\uFF71"}},
        Clustering{"CarriageReturnLineFeed", u"a\r\nb", {u"a", u"\r\n", u"b"}}),
    [](const testing::TestParamInfo<Clustering>& info) { return std::string(info.param.name); });

TEST(GradientMarkupTest, ColorsCountCharactersNotUnits) {
  // Three characters in five units: the middle one lies 2/3 of the way.
  EXPECT_EQ(TagColors(GradientMarkup(u"a\U0001F600\U0001F600", kBlack, kWhite, false)),
            (std::vector<std::u16string>{u"000000", u"AAAAAA", u"FFFFFF"}));
}

}  // namespace
}  // namespace velunari

namespace velunari {
namespace {

// The head of a gradient is the beginning of its whole markup, however many
// characters it takes, and the heart is its end.
TEST(GradientMarkupSourceTest, HeadBeginsTheWholeMarkup) {
  const std::u16string text = u"a\U0001F600e\u0301<&漢字";
  const GradientMarkupSource gradient(text, 0x000000FF, 0x00FF0000, true);
  const std::u16string whole = GradientMarkup(text, 0x000000FF, 0x00FF0000, true);
  ASSERT_EQ(gradient.characters(), 7u);
  EXPECT_EQ(gradient.Size(Encoding::Utf16), whole.size() * 2);
  for (std::size_t count = 0; count <= gradient.characters() + 1; ++count) {
    const std::u16string head = gradient.Head(count);
    EXPECT_TRUE(whole.starts_with(head)) << count;
  }
  EXPECT_EQ(gradient.Head(99) + gradient.heart(), whole);
  EXPECT_EQ(gradient.Head(1, [](std::u16string_view) { return std::u16string(u"*"); }),
            u"<FONT COLOR=#FF0000>*</FONT>");
}

}  // namespace
}  // namespace velunari

namespace velunari {
namespace {

// Cut anywhere, the pieces of a markup follow one another to make the whole,
// the heart in the last, in every encoding: with one character, an emoji
// with a skin tone, a joined family, a character code page 932 lacks.
TEST(GradientMarkupSourceTest, PiecesMakeUpTheWholeMarkup) {
  for (const bool heart : {false, true}) {
    const GradientMarkupSource gradient(u"aあ👍🏽👨‍👩‍👧ｩ♥b", 0x000000FF,
                                        0x00FF0000, heart);
    const std::size_t n = gradient.characters();
    for (const Encoding encoding :
         {Encoding::Utf16, Encoding::Utf8, Encoding::ShiftJis, Encoding::Latin1}) {
      std::string whole(gradient.Size(encoding), '\0');
      gradient.Write(encoding, whole.data());
      for (std::size_t cut = 0; cut <= n; ++cut) {
        const std::size_t first_size = gradient.PieceSize(encoding, 1, cut);
        const std::size_t second_size = gradient.PieceSize(encoding, cut + 1, n - cut);
        ASSERT_EQ(first_size + second_size, whole.size()) << "cut after " << cut;
        std::string pieces(whole.size(), '\0');
        gradient.WritePiece(encoding, 1, cut, pieces.data());
        gradient.WritePiece(encoding, cut + 1, n - cut, pieces.data() + first_size);
        EXPECT_EQ(pieces, whole) << "cut after " << cut << ", heart " << heart;
      }
    }
  }
}

}  // namespace
}  // namespace velunari
