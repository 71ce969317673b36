#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace velunari {
namespace {

// The size is what the writing writes, whatever the text holds and
// wherever the blocks it is counted in end: ASCII, two- and three-byte
// characters, pairs of surrogates, lone ones of either half, one that
// begins a pair twice.
TEST(Utf8Test, SizeIsWhatWriteWrites) {
  const std::u16string pieces[] = {
      u"a",           u"é", u"日", u"\U0001F600", u"\xD800", u"\xDC00", u"\xD83D\xD83D\xDE00",
      u"\xDE00\xD83D"};
  for (std::size_t length = 0; length < 80; ++length) {
    for (const std::u16string& piece : pieces) {
      // The piece at every place in a text of `length` units around it.
      for (std::size_t at = 0; at <= length; at += 7) {
        const std::u16string text =
            std::u16string(at, u'\u3042') + piece + std::u16string(length - at, u'x');
        std::string bytes(text.size() * 3, '\0');
        const std::size_t written =
            static_cast<std::size_t>(utf8::Write(text, bytes.data()) - bytes.data());
        ASSERT_EQ(utf8::Size(text), written) << length << " " << at;
      }
    }
  }
}

// A text of many code points of every length decodes to what was written,
// however they fall against the decoder's own buffer; a byte that is no
// UTF-8 is found by its offset, however far in.
TEST(Utf8Test, DecodesWhatWasWritten) {
  std::u16string text;
  for (int i = 0; i < 5000; ++i) text += i % 5 == 0 ? u"\U0001F600" : i % 3 == 0 ? u"é" : u"日a";
  std::string bytes(text.size() * 3, '\0');
  bytes.resize(static_cast<std::size_t>(utf8::Write(text, bytes.data()) - bytes.data()));
  std::u16string decoded = u"left over";
  EXPECT_EQ(utf8::Decode(bytes, decoded), std::nullopt);
  EXPECT_EQ(decoded, text);

  // Between two code points, so that the byte is the first one wrong.
  std::size_t at = 12345;
  while ((static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80) ++at;
  bytes = bytes.substr(0, at) + '\xFF' + bytes.substr(at);
  EXPECT_EQ(utf8::Decode(bytes, decoded), at);
  EXPECT_EQ(utf8::Decode("", decoded), std::nullopt);
  EXPECT_EQ(decoded, u"");
}

}  // namespace
}  // namespace velunari
