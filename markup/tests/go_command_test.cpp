/*
 * Drives the GO command from its inputs to the clipboard and checks the mode chosen, the markup
 * handed over, the status and the form resets asked for. One table of commands feeds two tests:
 * the first lets the command build its markup, the second builds it in a preview and passes it in,
 * expecting the same object to reach the clipboard. Separate tests cover a link without its
 * separator and clipboards that fail, where the resets must stay empty. The last two pin down the
 * text predicates for addresses and pictures.
 */
#include "go_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failing_clipboards.h"
#include "go_preview.h"

namespace velunari {
namespace {

// Accepts every markup and logs it twice: its text, to compare contents, and its address, to tell
// whether two markups are one object.
class RecordingClipboard : public Clipboard {
 public:
  bool ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) override {
    texts.push_back(markup->Utf16());
    // The raw pointer does not keep the markup alive, so compare it but don't dereference it. The
    // comparison means something only while the test holds a shared_ptr to the markup.
    sources.push_back(markup.get());
    return true;
  }
  std::vector<std::u16string> texts;
  std::vector<const MarkupSource*> sources;
};

// Red sits in the low byte and blue in the third, the reverse of the markup's order: 0x000000FF is
// written as #FF0000.
constexpr ColorValue kRed = 0x000000FF;
constexpr ColorValue kBlue = 0x00FF0000;

// Members left out keep their defaults, and the tests compare the whole struct, so a reset too
// many fails as surely as one missing.
constexpr GoResets kGradientResets{.empty_text = true, .untick_heart = true};
constexpr GoResets kPictureResets{
    .empty_text = true, .untick_heart = true, .untick_picture = true, .hide_picture = true};
constexpr GoResets kLinkResets{.empty_text = true};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct Command {
  const char* name;
  std::u16string text;
  bool picture_ticked;
  GoMode mode;
  std::u16string markup;
  GoResets resets;
};

void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

class GoCommandTest : public testing::TestWithParam<Command> {};

TEST_P(GoCommandTest, PutsTheModesMarkupOnTheClipboard) {
  const Command& c = GetParam();
  RecordingClipboard clipboard;
  // The heart is ticked for every row, so the link and picture rows also show that it adds nothing
  // to their markup. A picture still unticks it; a link does not.
  const GoInputs inputs{c.text, kRed, kBlue, /*heart_ticked=*/true, c.picture_ticked};
  const GoOutcome outcome = RunGoCommand(inputs, clipboard);
  EXPECT_EQ(outcome.mode, c.mode);
  EXPECT_EQ(outcome.status, GoStatus::Copied);
  EXPECT_EQ(outcome.resets, c.resets);
  // Comparing the whole list also proves that the clipboard was set exactly once.
  EXPECT_EQ(clipboard.texts, std::vector<std::u16string>{c.markup});
}

// The heart repeats the last character's colour, blue once there are two or more characters. Empty
// text has no colour to repeat, so that row spells out its own heart.
const std::u16string kHeartInBlue = u"<FONT FACE=\"Symbol\" color=#0000FF>\u2665</FONT>";

INSTANTIATE_TEST_SUITE_P(
    Modes, GoCommandTest,
    testing::Values(Command{"Gradient", u"あい", false, GoMode::Gradient,
                            u"<FONT COLOR=#FF0000>あ</FONT><FONT COLOR=#0000FF>い</FONT>" +
                                kHeartInBlue,
                            kGradientResets},
                    // The clipboard is set even when there is nothing but the heart.
                    Command{"EmptyText", u"", false, GoMode::Gradient,
                            u"<FONT FACE=\"Symbol\" color=#>\u2665</FONT>", kGradientResets},
                    Command{"UpperCaseSchemeIsText", u"HTTP:", true, GoMode::Gradient,
                            u"<FONT COLOR=#FF0000>H</FONT><FONT COLOR=#990066>T</FONT>"
                            u"<FONT COLOR=#660099>T</FONT><FONT COLOR=#3300CC>P</FONT>"
                            u"<FONT COLOR=#0000FF>:</FONT>" +
                                kHeartInBlue,
                            kGradientResets},
                    Command{"Picture", u"http://a.jp/b.JPG  ", true, GoMode::Picture,
                            u"<IMG SRC=http://a.jp/b.JPG>", kPictureResets},
                    Command{"Link", u"http://www.example.jp//mホーム", false, GoMode::Link,
                            u"<A HREF=\"http://www.example.jp/\">ホーム</A>", kLinkResets},
                    Command{"LinkOnBareScheme", u"http:/mラベル", false, GoMode::Link,
                            u"<A HREF=\"http:\">ラベル</A>", kLinkResets},
                    Command{"LinkWithEmptyLabel", u"http://a.jp/m", false, GoMode::Link,
                            u"<A HREF=\"http://a.jp\"></A>", kLinkResets},
                    // The first "/m" splits, even inside the host name.
                    Command{"LinkSplitsAtTheFirstSeparator", u"http://music.jp//mX", false,
                            GoMode::Link, u"<A HREF=\"http:/\">usic.jp//mX</A>", kLinkResets},
                    Command{"LinkSeparatorIsCaseSensitive", u"http://a.jp/M/mb", false,
                            GoMode::Link, u"<A HREF=\"http://a.jp/M\">b</A>", kLinkResets}),
    [](const testing::TestParamInfo<Command>& info) { return std::string(info.param.name); });

// The preview's markup is what GO copies; GO given it copies that very
// markup, made once, and resets the same.
TEST_P(GoCommandTest, CopiesThePreviewsMarkup) {
  const Command& c = GetParam();
  const GoInputs inputs{c.text, kRed, kBlue, /*heart_ticked=*/true, c.picture_ticked};
  const GoPreview preview = PreviewGoCommand(inputs, {30, 32});
  // Stops the test here on null, since the next line dereferences the markup.
  ASSERT_NE(preview.markup, nullptr);
  EXPECT_EQ(preview.markup->Utf16(), c.markup);
  RecordingClipboard clipboard;
  const GoOutcome outcome = RunGoCommand(inputs, clipboard, preview.markup);
  EXPECT_EQ(outcome.resets, c.resets);
  // Equal text would not be enough: the address shows that the command passed the preview's markup
  // on instead of building another.
  EXPECT_EQ(clipboard.sources, std::vector<const MarkupSource*>{preview.markup.get()});
}

// A link's and a picture's markup is not cut between characters: its one
// piece is the whole, in every encoding.
TEST(GoMarkupTest, LinkAndPictureAreOnePiece) {
  for (const bool picture : {false, true}) {
    const std::shared_ptr<const MarkupSource> markup =
        GoMarkup({u"http://a.jp/b.gif/mホーム", kRed, kBlue, true, picture});
    ASSERT_EQ(markup->characters(), 0u);
    for (const Encoding encoding :
         {Encoding::Utf16, Encoding::Utf8, Encoding::ShiftJis, Encoding::Latin1}) {
      std::string whole(markup->Size(encoding), '\0');
      markup->Write(encoding, whole.data());
      // Characters are numbered from 1, so a piece from 1 with a count of 0 is all there is to ask
      // of a markup with no characters, and it must still yield everything.
      std::string piece(markup->PieceSize(encoding, 1, 0), '\0');
      markup->WritePiece(encoding, 1, 0, piece.data());
      EXPECT_EQ(piece, whole) << "picture " << picture;
    }
  }
}

TEST(GoCommandFailureTest, LinkWithoutSeparatorLeavesEverythingAlone) {
  RecordingClipboard clipboard;
  const GoOutcome outcome = RunGoCommand({u"http://a.jp/", kRed, kBlue, true, false}, clipboard);
  // The mode is reported even though the command fails; the status tells the outcome.
  EXPECT_EQ(outcome.mode, GoMode::Link);
  EXPECT_EQ(outcome.status, GoStatus::NoLinkSeparator);
  EXPECT_EQ(outcome.resets, GoResets{});
  EXPECT_TRUE(clipboard.texts.empty());
  // Nor does its preview make any.
  EXPECT_EQ(PreviewGoCommand({u"http://a.jp/", kRed, kBlue, true, false}, {30, 32}).markup,
            nullptr);
}

TEST(GoCommandFailureTest, RefusedClipboardResetsNothing) {
  RefusingClipboard clipboard;
  const GoOutcome outcome = RunGoCommand({u"あい", kRed, kBlue, true, false}, clipboard);
  EXPECT_EQ(outcome.status, GoStatus::ClipboardRefused);
  EXPECT_EQ(outcome.resets, GoResets{});
  EXPECT_EQ(clipboard.attempts, 1);
}

TEST(GoCommandFailureTest, NoMemoryForTheMarkupResetsNothing) {
  FullClipboard clipboard;
  for (const bool picture : {false, true}) {
    // The text ends in "/mx", not in a picture's extension, yet the tick alone makes it a picture.
    // Unticked, the same text is a link.
    const GoOutcome outcome =
        RunGoCommand({u"http://a.jp/b.gif/mx", kRed, kBlue, true, picture}, clipboard);
    EXPECT_EQ(outcome.mode, picture ? GoMode::Picture : GoMode::Link);
    EXPECT_EQ(outcome.status, GoStatus::OutOfMemory);
    EXPECT_EQ(outcome.resets, GoResets{});
  }
  EXPECT_EQ(RunGoCommand({u"あい", kRed, kBlue, true, false}, clipboard).status,
            GoStatus::OutOfMemory);
}

TEST(AddressTextTest, NeedsExactlyHttpColonAtTheStart) {
  EXPECT_TRUE(IsAddressText(u"http:"));
  EXPECT_TRUE(IsAddressText(u"http://a.jp"));
  EXPECT_FALSE(IsAddressText(u"http"));
  EXPECT_FALSE(IsAddressText(u"HTTP://a.jp"));
  EXPECT_FALSE(IsAddressText(u"https://a.jp"));
  EXPECT_FALSE(IsAddressText(u" http://a.jp"));
  EXPECT_FALSE(IsAddressText(u"ｈｔｔｐ:"));
}

TEST(PictureAddressTest, LooksAtTheLastThreeUnitsInAnyCase) {
  for (const std::u16string_view yes :
       {u"http://a/b.jpg", u"x.GIF", u"jPg", u"gif", u"http://ajpg"}) {
    // Narrowing each unit to a char serves the failure message only; units beyond one byte lose
    // their high bits there.
    EXPECT_TRUE(IsPictureAddress(yes)) << std::string(yes.begin(), yes.end());
  }
  for (const std::u16string_view no :
       {u"", u"pg", u"a.jpeg", u"a.png", u"a.jpg ", u"a.ｊｐｇ", u"a.gi"}) {
    EXPECT_FALSE(IsPictureAddress(no)) << std::string(no.begin(), no.end());
  }
}

}  // namespace
}  // namespace velunari
