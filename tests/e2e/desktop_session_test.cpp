/*
 * Plays a user at the window: clicks, types and pastes through an X session, then reads the
 * clipboard from outside and compares the markup exactly. Each test opens a session of its own, so
 * colours, text and clipboard do not carry over from one to the next. GO is handled in another
 * process, so the first read after it is retried for up to five seconds; once that matches, the
 * other encoding of the same copy is read just once.
 */
#include <QTest>

#include "ink.h"
#include "x_session.h"

namespace velunari::e2e {

// One typical session a person has with the window in a real X server, for
// each mode; the clipboard is read by another program, as a paste would.
class DesktopSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void GradientWithHeartAndTwoPickedColors() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(x.PickColor(kStartSwatch, QStringLiteral("#ff0000")));
    QVERIFY(x.PickColor(kEndSwatch, QStringLiteral("#0000ff")));
    x.PasteIntoTextBox(QStringLiteral("赤紫青"));
    x.Click(kHeartBox);
    x.Click(kGoButton);
    // With three characters the middle one is not halfway: its red is 0x55 (85) and its blue 0xAA
    // (170), a third and two thirds of 255. The last character has the end colour exactly, and the
    // heart takes it too.
    const QByteArray markup =
        "<FONT COLOR=#FF0000>赤</FONT><FONT COLOR=#5500AA>紫</FONT><FONT COLOR=#0000FF>青</FONT>"
        "<FONT FACE=\"Symbol\" color=#0000FF>♥</FONT>";
    QTRY_COMPARE_WITH_TIMEOUT(x.Clipboard(), markup, 5000);
    // The heart is the single byte A9 here, its place in the Symbol font that the tag names, while
    // the UTF-8 form carries the character ♥ itself.
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")),
             QByteArray("<FONT COLOR=#FF0000>\x90\xD4</FONT><FONT COLOR=#5500AA>\x8E\x87</FONT>"
                        "<FONT COLOR=#0000FF>\x90\xC2</FONT>"
                        "<FONT FACE=\"Symbol\" color=#0000FF>\xA9</FONT>"));

    // The text box was emptied and the heart unticked: GO on one new
    // character gives it alone, in the start colour, without a heart.
    x.Click(kTextBox);
    x.TypeAscii(QStringLiteral("x"));
    x.Click(kGoButton);
    QTRY_COMPARE_WITH_TIMEOUT(x.Clipboard(), QByteArray("<FONT COLOR=#FF0000>x</FONT>"), 5000);
  }

  void CancelledChooserKeepsTheSwatch() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    x.Click(kStartSwatch);
    // The chooser has to be up before Escape is sent, and gone before the text box is clicked, or
    // the input could reach the wrong window.
    QVERIFY(x.WaitForWindows(QStringLiteral("^色を選択$"), 1));
    x.MovePointerInto(x.VisibleWindows(QStringLiteral("^色を選択$")).value(0));
    x.Key(QStringLiteral("Escape"));
    QVERIFY(x.WaitForWindows(QStringLiteral("^色を選択$"), 0));
    x.Click(kTextBox);
    x.TypeAscii(QStringLiteral("ab"));
    x.Click(kGoButton);
    // Both letters carry #0F0000, the colour of a fresh window, so Escape left the start swatch as
    // it was.
    QTRY_COMPARE_WITH_TIMEOUT(
        x.Clipboard(), QByteArray("<FONT COLOR=#0F0000>a</FONT><FONT COLOR=#0F0000>b</FONT>"),
        5000);
  }

  void Link() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    x.PasteIntoTextBox(QStringLiteral("http://example.jp//mサイト"));
    x.Click(kGoButton);
    QTRY_COMPARE_WITH_TIMEOUT(x.Clipboard(),
                              QByteArray("<A HREF=\"http://example.jp/\">サイト</A>"), 5000);
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")),
             QByteArray("<A HREF=\"http://example.jp/\">\x83\x54\x83\x43\x83\x67</A>"));
    // Programs that list the targets before asking find both encodings there.
    const QList<QByteArray> targets = x.Clipboard(QStringLiteral("TARGETS")).split('\n');
    QVERIFY(targets.contains("UTF8_STRING"));
    QVERIFY(targets.contains("text/plain;charset=Shift_JIS"));
  }

  void PictureOptionAppearsAsTheAddressIsTyped() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    x.Click(kTextBox);
    // Stops one letter short of ".gif", so that the option can be seen absent first and then
    // appearing with the "f".
    x.TypeAscii(QStringLiteral("http://example.jp/cat.gi"));
    QVERIFY(InkBounds(x.Capture(), kPictureBoxArea).isEmpty());
    x.TypeAscii(QStringLiteral("f"));
    QTRY_VERIFY_WITH_TIMEOUT(!InkBounds(x.Capture(), kPictureBoxArea).isEmpty(), 5000);
    x.Click(kPictureBox);
    x.Click(kHeartBox);
    // The heart is ticked as well, yet the expected markup has none: a picture ignores it.
    x.Click(kGoButton);
    QTRY_COMPARE_WITH_TIMEOUT(x.Clipboard(), QByteArray("<IMG SRC=http://example.jp/cat.gif>"),
                              5000);
  }

  void LinkWithoutSeparatorShowsTheMessageAndKeepsAll() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    // Leaves "before" on the clipboard as a known content that the refused GO must not replace. In
    // the text box, ctrl+a then selects it so that typing the address overwrites it.
    x.PasteIntoTextBox(QStringLiteral("before"));
    x.Click(kTextBox);
    x.Key(QStringLiteral("ctrl+a"));
    x.TypeAscii(QStringLiteral("http://example.jp/"));
    x.Click(kGoButton);
    // The message box carries the window's title too.
    QVERIFY(x.WaitForWindows(QStringLiteral("^Velunari$"), 2));
    QCOMPARE(x.Clipboard(), QByteArray("before"));
    // Both windows match the title, so the main one is taken out by its id and the message box
    // remains.
    QStringList windows = x.VisibleWindows(QStringLiteral("^Velunari$"));
    windows.removeAll(x.main_window());
    x.MovePointerInto(windows.value(0));
    x.Key(QStringLiteral("Return"));
    QVERIFY(x.WaitForWindows(QStringLiteral("^Velunari$"), 1));
    QCOMPARE(x.Clipboard(), QByteArray("before"));

    // The text is still there: finishing it into a link copies the link.
    x.Click(kTextBox);
    // The click may put the cursor anywhere in the address; End makes sure that "/mEX" is added
    // after it.
    x.Key(QStringLiteral("End"));
    x.TypeAscii(QStringLiteral("/mEX"));
    x.Click(kGoButton);
    QTRY_COMPARE_WITH_TIMEOUT(x.Clipboard(), QByteArray("<A HREF=\"http://example.jp/\">EX</A>"),
                              5000);
  }

  void EmojiStayWholeInBothClipboardEncodings() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    x.PasteIntoTextBox(QStringLiteral("😀👍🏽🇯🇵"));
    x.Click(kGoButton);
    // Five code points make three characters, each with one tag: the thumb keeps its skin tone,
    // and the two regional indicators stay together as one flag.
    QTRY_COMPARE_WITH_TIMEOUT(
        x.Clipboard(),
        QByteArray("<FONT COLOR=#0F0000>😀</FONT><FONT COLOR=#0F0000>👍🏽</FONT>"
                   "<FONT COLOR=#0F0000>🇯🇵</FONT>"),
        5000);
    // Shift_JIS has no emoji, so each code point becomes a numeric reference, but the tags still
    // enclose whole characters: 1F44D and 1F3FD share one.
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")),
             QByteArray("<FONT COLOR=#0F0000>&#x1F600;</FONT>"
                        "<FONT COLOR=#0F0000>&#x1F44D;&#x1F3FD;</FONT>"
                        "<FONT COLOR=#0F0000>&#x1F1EF;&#x1F1F5;</FONT>"));
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::DesktopSessionTest)
#include "desktop_session_test.moc"
