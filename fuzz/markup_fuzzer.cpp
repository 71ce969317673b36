// Feeds arbitrary UTF-16 text, colours and ticks to the markup core and
// checks what must hold for every input. Input layout: one byte of ticks,
// four bytes each of the start and end colour, then UTF-16 units, low byte
// first.
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "code_page_932.h"
#include "color_value.h"
#include "go_command.h"
#include "gradient_markup.h"
#include "icu_reference.h"

namespace velunari {
namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

bool IsValidUtf16(std::u16string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (U16_IS_LEAD(text[at]) && at + 1 < text.size() && U16_IS_TRAIL(text[at + 1])) {
      ++at;
    } else if (U16_IS_SURROGATE(text[at])) {
      return false;
    }
  }
  return true;
}

// The characters as ICU alone finds them: the oracle for the gradient.
std::vector<std::u16string_view> IcuCharacters(std::u16string_view text) {
  std::vector<std::u16string_view> characters;
  std::int32_t begin = 0;
  for (const std::int32_t end : icu_reference::CharacterEnds(text)) {
    characters.push_back(text.substr(begin, end - begin));
    begin = end;
  }
  return characters;
}

bool Between(int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); }

int HexValue(char16_t digit) {
  if (digit >= u'0' && digit <= u'9') return digit - u'0';
  if (digit >= u'A' && digit <= u'F') return digit - u'A' + 10;
  return -1;  // lower case or no digit at all
}

// One FONT tag per character, in order, each colour six uppercase hex digits
// within the two end colours; then the heart when wanted; then nothing.
void CheckGradient(std::u16string_view text, ColorValue start, ColorValue end, bool heart) {
  const std::u16string markup = GradientMarkup(text, start, end, heart);
  if (IsValidUtf16(text)) Require(IsValidUtf16(markup), "gradient keeps UTF-16 valid");
  const ChannelSet first = SplitColor(start);
  const ChannelSet last = SplitColor(end);
  const std::vector<std::u16string_view> characters = IcuCharacters(text);

  std::u16string_view rest = markup;
  std::u16string last_color;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    Require(rest.starts_with(u"<FONT COLOR=#") && rest.size() >= 20, "tag opens");
    const std::u16string_view color = rest.substr(13, 6);
    int channels[3];
    for (int c = 0; c < 3; ++c) {
      const int high = HexValue(color[2 * c]), low = HexValue(color[2 * c + 1]);
      Require(high >= 0 && low >= 0, "colour is uppercase hex");
      channels[c] = high * 16 + low;
    }
    Require(Between(channels[0], first.red, last.red) &&
                Between(channels[1], first.green, last.green) &&
                Between(channels[2], first.blue, last.blue),
            "colour lies between the end colours");
    if (i == 0)
      Require(color == MarkupColor(first.red, first.green, first.blue), "starts at start");
    if (i > 0 && i + 1 == characters.size()) {
      Require(color == MarkupColor(last.red, last.green, last.blue), "ends at end");
    }
    last_color = color;
    rest.remove_prefix(19);
    Require(rest.starts_with(u">"), "tag closes");
    rest.remove_prefix(1);
    Require(rest.starts_with(characters[i]), "character whole inside its tag");
    rest.remove_prefix(characters[i].size());
    Require(rest.starts_with(u"</FONT>"), "end tag");
    rest.remove_prefix(7);
  }
  Require(rest == (heart ? HeartTag(last_color) : u""), "heart, then nothing");
}

// The units of one form of the markup, written into a buffer of exactly the
// size the form gives; the sanitizers catch a write past it.
template <typename Unit, typename Size, typename Write>
std::basic_string<Unit> Written(Size&& size, Write&& write) {
  const std::size_t units = size();
  std::unique_ptr<Unit[]> buffer(new Unit[units]);
  write(buffer.get());
  return std::basic_string<Unit>(buffer.get(), units);
}

std::string Encoded(const MarkupSource& markup, Encoding encoding) {
  return Written<char>([&] { return markup.Size(encoding); },
                       [&](char* out) { markup.Write(encoding, out); });
}

// Every form of the gradient is its UTF-16 markup converted: UTF-8 as ICU
// converts it; Shift_JIS as ICU converts it, but for the heart's character,
// which in that form is the byte 0xA9 (U+FF69 there).
void CheckGradientForms(std::u16string_view text, ColorValue start, ColorValue end, bool heart) {
  // ICU's table moves three controls that the code page keeps as they are.
  std::u16string kept;
  for (const char16_t unit : text) {
    if (unit != 0x1A && unit != 0x1C && unit != 0x7F) kept += unit;
  }
  const GradientMarkupForm form(kept, start, end, heart);
  std::u16string markup = Written<char16_t>(
      [&] { return form.Size(Encoding::Utf16) / sizeof(char16_t); },
      [&](char16_t* out) { form.Write(Encoding::Utf16, reinterpret_cast<char*>(out)); });
  Require(markup == GradientMarkup(kept, start, end, heart), "one UTF-16 markup");
  Require(Encoded(form, Encoding::Utf8) == icu_reference::Utf8(markup),
          "UTF-8 form agrees with ICU");
  const std::string latin1 = Encoded(form, Encoding::Latin1);
  Require(latin1.size() == markup.size() && std::equal(markup.begin(), markup.end(), latin1.begin(),
                                                       [](char16_t unit, char byte) {
                                                         return static_cast<unsigned char>(byte) ==
                                                                (unit <= 0xFF ? unit : u'?');
                                                       }),
          "Latin-1 form is a byte a unit, ? where Latin-1 lacks the unit");
  if (heart) {
    Require(markup.ends_with(u">\u2665</FONT>"), "the text forms' heart is U+2665");
    markup[markup.size() - 8] = u'\uFF69';
  }
  const std::string shift_jis = Encoded(form, Encoding::ShiftJis);
  Require(shift_jis == icu_reference::CodePage932(markup), "Shift_JIS form agrees with ICU");
  if (heart) Require(shift_jis.ends_with(">\xA9</FONT>"), "the Shift_JIS heart is 0xA9");
}

class NullClipboard : public Clipboard {
 public:
  bool ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) override {
    markup->Utf16();
    for (const Encoding encoding : {Encoding::Utf8, Encoding::ShiftJis, Encoding::Latin1}) {
      Encoded(*markup, encoding);
    }
    ++calls;
    return true;
  }
  int calls = 0;
};

void CheckGoCommand(std::u16string_view text, ColorValue start, ColorValue end, bool heart,
                    bool picture) {
  NullClipboard clipboard;
  const GoOutcome outcome =
      RunGoCommand({std::u16string(text), start, end, heart, picture}, clipboard);
  const bool address = text.starts_with(u"http:");
  Require(IsAddressText(text) == address, "address test");
  IsPictureAddress(text);
  if (!address) Require(outcome.mode == GoMode::Gradient, "text is gradient");
  const std::optional<std::u16string> link = LinkMarkup(text);
  Require(link.has_value() == (text.find(u"/m") != text.npos), "a link needs /m");
  if (outcome.status == GoStatus::NoLinkSeparator) {
    Require(clipboard.calls == 0 && outcome.resets == GoResets{}, "no /m leaves all alone");
  } else {
    Require(clipboard.calls == 1 && outcome.resets.empty_text, "copied and reset");
  }
  const std::u16string picture_markup = PictureMarkup(text);
  Require(picture_markup.starts_with(u"<IMG SRC=") && picture_markup.ends_with(u">"), "img tag");
  if (IsValidUtf16(text) && link) Require(IsValidUtf16(*link), "link keeps UTF-16 valid");
}

// Agrees with ICU on everything but the three controls ICU's table moves.
void CheckCodePage932(std::u16string_view text) {
  std::string written(code_page_932::Size(text), '\0');
  Require(code_page_932::Write(text, written.data()) == written.data() + written.size(),
          "measured form is the written form");
  std::u16string kept;
  for (const char16_t unit : text) {
    if (unit != 0x1A && unit != 0x1C && unit != 0x7F) kept += unit;
  }
  Require(ToCodePage932(kept) == icu_reference::CodePage932(kept), "agrees with ICU");
}

}  // namespace
}  // namespace velunari

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velunari;
  if (size < 9) return 0;
  const bool heart = (data[0] & 1) != 0;
  const bool picture = (data[0] & 2) != 0;
  ColorValue start, end;
  std::memcpy(&start, data + 1, 4);
  std::memcpy(&end, data + 5, 4);
  std::u16string text((size - 9) / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[9 + 2 * i] | (data[10 + 2 * i] << 8));
  }
  CheckGradient(text, start, end, heart);
  CheckGradientForms(text, start, end, heart);
  CheckGoCommand(text, start, end, heart, picture);
  CheckCodePage932(text);
  return 0;
}
