#include "code_page_932.h"

#include <gtest/gtest.h>

#include "icu_reference.h"

namespace velunari {
namespace {

struct Conversion {
  std::u16string text;
  std::string bytes;
};

void PrintTo(const Conversion& c, std::ostream* os) { *os << testing::PrintToString(c.bytes); }

class CodePage932Test : public testing::TestWithParam<Conversion> {};

TEST_P(CodePage932Test, WritesTheWindowsTable) {
  EXPECT_EQ(ToCodePage932(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CodePage932Test,
    testing::Values(Conversion{u"", ""},
                    Conversion{u"<FONT COLOR=#FF0000>", "<FONT COLOR=#FF0000>"},
                    // Halfwidth katakana small u (U+FF69) is the single
                    // byte 0xA9, which the Symbol face draws as a heart.
                    Conversion{u"日本\uFF69", "\x93\xFA\x96\x7B\xA9"},
                    // Windows keeps backslash and tilde as single bytes. Its
                    // table has full-width tilde for 0x8160; the wave dash
                    // that other systems type there goes as a reference.
                    Conversion{u"\\~", "\\~"}, Conversion{u"\uFF5E\u301C", "\x81\x60&#x301C;"},
                    // ASCII stays as it is, controls included, as Windows
                    // writes it; ICU's table would swap 0x1A, 0x1C and 0x7F.
                    Conversion{u"\x1A\x1C\x7F\t", "\x1A\x1C\x7F\t"},
                    // What the code page lacks becomes a character reference.
                    Conversion{u"a\U0001F600b", "a&#x1F600;b"}, Conversion{u"\u00E9", "&#xE9;"},
                    // So do the invisible ones that hold emoji sequences and
                    // variants together, or shape the text.
                    Conversion{u"\U0001F468\u200D\U0001F469\u200D\U0001F467",
                               "&#x1F468;&#x200D;&#x1F469;&#x200D;&#x1F467;"},
                    Conversion{u"\u2764\uFE0F", "&#x2764;&#xFE0F;"},
                    Conversion{u"\u845B\U000E0100", "\x8A\x8B&#xE0100;"},
                    Conversion{u"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074"
                               u"\U000E007F",
                               "&#x1F3F4;&#xE0067;&#xE0062;&#xE0073;&#xE0063;&#xE0074;&#xE007F;"},
                    Conversion{u"a\u00ADb\u200Bc\u2060d\uFEFFe\u202Ef\u202C",
                               "a&#xAD;b&#x200B;c&#x2060;d&#xFEFF;e&#x202E;f&#x202C;"}));

TEST(CodePage932Test, GrowsPastTwoBytesAUnit) {
  std::u16string emoji;
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    emoji += u"\U0001F600";
    expected += "&#x1F600;";
  }
  EXPECT_EQ(ToCodePage932(emoji), expected);
}

// Every unit, in markup-like ASCII surroundings and back to back, with
// surrogate pairs and lone halves among them: the lookups and ASCII copies
// must give exactly what ICU gives for the whole text, but for the three
// controls that ICU's table moves (see WritesTheWindowsTable).
TEST(CodePage932Test, AgreesWithIcuOnEveryUnit) {
  const auto moved_by_icu = [](char32_t unit) {
    return unit == 0x1A || unit == 0x1C || unit == 0x7F;
  };
  std::u16string text;
  for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
    if (moved_by_icu(unit) || moved_by_icu(unit ^ 0x0400)) continue;
    text += u"<FONT COLOR=#00FF00>";
    text += static_cast<char16_t>(unit);
    text += static_cast<char16_t>(unit ^ 0x0400);
    if (unit % 7 == 0) text += u"\U0001F600";
  }
  EXPECT_EQ(ToCodePage932(text), icu_reference::CodePage932(text));
}

}  // namespace
}  // namespace velunari
