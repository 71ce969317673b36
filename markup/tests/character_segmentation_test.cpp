#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters.h"
#include "icu_reference.h"

namespace velunari {
namespace {

// Every code point of the Basic Multilingual Plane and of the emoji blocks
// beside the neighbours that can join it: a combining mark, a joiner, a
// variation selector, a halfwidth sound mark, a regional indicator and an
// emoji modifier. The shortcut for plain text must find exactly the
// boundaries that ICU finds.
TEST(CharacterSegmentationTest, AgreesWithIcuNextToEveryCodePoint) {
  const std::u16string neighbours[] = {u"\u0301",     u"\u200D",     u"\uFE0F", u"\uFF9E", u"a",
                                       u"\U0001F1EF", u"\U0001F3FD", u"\r",     u"\u1100"};
  std::u16string text;
  for (char32_t code_point = 0x20; code_point <= 0x1FAFF; ++code_point) {
    if (code_point >= 0xD800 && code_point <= 0xDFFF) continue;
    if (code_point == 0xFFFE) code_point = 0x1F000;
    std::u16string alone;
    if (code_point < 0x10000) {
      alone = static_cast<char16_t>(code_point);
    } else {
      alone = {static_cast<char16_t>(0xD7C0 + (code_point >> 10)),
               static_cast<char16_t>(0xDC00 | (code_point & 0x3FF))};
    }
    for (const std::u16string& neighbour : neighbours) {
      text += alone + neighbour + alone + neighbour + neighbour + alone;
    }
  }
  EXPECT_EQ(CharacterEnds(text), icu_reference::CharacterEnds(text));
}

TEST(CharacterSegmentationTest, SurvivesLoneSurrogatesAndControls) {
  const std::u16string text = {u'a', 0xD800, u'b', 0xDC00, 0xDC00, u'\0', 0xD83D};
  EXPECT_EQ(CharacterEnds(text), icu_reference::CharacterEnds(text));
  EXPECT_EQ(CharacterEnds(u""), std::vector<std::int32_t>{});
}

}  // namespace
}  // namespace velunari
