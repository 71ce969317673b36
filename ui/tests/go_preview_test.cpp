/*
 * Hovers ＧＯ, reads the rich text of its tooltip, then clicks ＧＯ and holds the two against each
 * other. The helpers take both texts apart with regular expressions, so that differences in
 * escaping and surrounding tags do not count. The data-driven tests cover characters of many
 * UTF-16 units, cut and uncut, and the rest cover links, pictures and network silence. In each
 * comparison the preview is read first and the clipboard after the click, because the copy
 * replaces what the clipboard held.
 */
#include <QClipboard>
#include <QHelpEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTcpServer>
#include <QToolTip>

#include "go_preview_tooltip.h"
#include "markup_mime_data.h"
#include "window_fixture.h"

namespace velunari {
namespace {

// ＧＯ's tooltip as hovering shows it.
QString Preview(WindowFixture& window) {
  QPushButton* go = window.Command1();
  QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), go->mapToGlobal(QPoint(4, 4)));
  // sendEvent delivers the event before it returns, so the tooltip's text can be read at once,
  // without waiting out the hover delay.
  QCoreApplication::sendEvent(go, &hover);
  return QToolTip::text();
}

// The window with its swatches red and blue, the text pasted into its box
// and the heart ticked or not.
void PasteRedToBlue(WindowFixture& window, const QString& text, bool heart) {
  // The swatches keep red in the lowest byte and blue in the third, the reverse of the RRGGBB
  // order in the markup. Setting them directly avoids the chooser.
  window.Picture1()->setColor(0x000000FF);  // red
  window.Picture2()->setColor(0x00FF0000);  // blue
  SetClipboardText(text);
  // A paste brings even a million characters in as one edit, where typing would send an event for
  // each unit.
  QTest::keyClick(window.Text1(), Qt::Key_V, Qt::ControlModifier);
  window.Check1()->setChecked(heart);
}

QString Unescaped(QString text) {
  // The ampersand comes last: "&amp;lt;" then gives "&lt;", where replacing it first would go on
  // to "<". A character written escaped in one text and plain in the other comes out the same from
  // both.
  return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The characters of gradient markup with their colours, in order.
QStringList ColoredCharacters(const QString& markup) {
  // The match is case-sensitive: upper-case COLOR marks the gradient's characters, while the
  // heart's tag has lower-case color and is left out. The lazy group ends at the nearest closing
  // tag, so each character gives one entry such as "FF0000 赤".
  static const QRegularExpression tag(QStringLiteral("<FONT COLOR=#([0-9A-F]{6})>(.*?)</FONT>"));
  QStringList found;
  for (const QRegularExpressionMatch& match : tag.globalMatch(markup)) {
    found << match.captured(1) + u' ' + Unescaped(match.captured(2));
  }
  return found;
}

QString HeartColor(const QString& markup) {
  static const QRegularExpression heart(QStringLiteral("color=#([0-9A-F]{0,6})>♥</FONT>"));
  const QRegularExpressionMatch match = heart.match(markup);
  return match.hasMatch() ? match.captured(1) : QStringLiteral("none");
}

QString Lengths(const QString& markup, const QByteArray& utf8, const QByteArray& shift_jis) {
  // A fixed locale keeps the digit grouping the same whatever the machine's own settings are. The
  // first number counts UTF-16 units, the other two count bytes.
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  return QStringLiteral("マークアップ %1 文字（UTF-8 で %2 バイト、Shift_JIS で %3 バイト）")
      .arg(japanese.toString(markup.size()), japanese.toString(utf8.size()),
           japanese.toString(shift_jis.size()));
}

// What the tooltip draws of the text, before the lengths.
QString Page(const QString& preview) {
  static const QRegularExpression page(QStringLiteral("<font color=#000000>(.*)</font></td>"));
  // Without a match this is an empty string, so a tooltip of another shape fails the comparison
  // with the expected page.
  return page.match(preview).captured(1);
}

QString Tag(const char* colour, const QString& character) {
  // Both values go in with one arg call, so a percent sign in the character is not taken for a
  // placeholder.
  return QStringLiteral("<FONT COLOR=#%1>%2</FONT>").arg(QLatin1String(colour), character);
}

// This wording is for a cut with no characters left after it. When some are left the note also
// counts them, so those rows spell it out.
const QString kCutNote =
    QStringLiteral("…<font color=#808080>（長すぎる文字があるため途中まで表示）</font>");

}  // namespace

// The preview on ＧＯ agrees with what ＧＯ then copies: the colours of the
// characters it shows, the heart's, and the lengths in every encoding.
class GoPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void PreviewAgreesWithTheCopy_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("heart");
    QTest::addColumn<bool>("picture");

    QTest::newRow("gradient") << QStringLiteral("赤紫青 <b>&amp;") << false << false;
    QTest::newRow("gradient with heart") << QStringLiteral("こんにちは") << true << false;
    QTest::newRow("one character") << QStringLiteral("あ") << true << false;
    QTest::newRow("empty text") << QString() << false << false;
    QTest::newRow("empty text with heart") << QString() << true << false;
    // Each of these characters is made of several code points and has to get one colour as a
    // whole.
    QTest::newRow("emoji and combining marks")
        << QStringLiteral("👨‍👩‍👧❤️🇯🇵e\u0301\u0301葛\U000E0100") << true
        << false;
    // Half a surrogate pair has no valid encoding, yet the lengths still have to match the bytes
    // copied.
    QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD800) + u'b' << true << false;
    QTest::newRow("longer than the preview") << QString(100, QChar(u'字')) << true << false;
    QTest::newRow("a million characters") << QString(1000000, QChar(u'ん')) << true << false;
    // Many short characters, none of them cut.
    QTest::newRow("a run of flags") << QStringLiteral("🇯🇵").repeated(40) << true << false;
    // One letter and 31 marks make 32 units, the longest character that is still drawn whole.
    QTest::newRow("characters of 32 units")
        << (QStringLiteral("a") + QString(31, QChar(0x0301))).repeated(40) << true << false;
  }

  void PreviewAgreesWithTheCopy() {
    QFETCH(QString, text);
    QFETCH(bool, heart);
    QFETCH(bool, picture);
    WindowFixture window;
    PasteRedToBlue(window, text, heart);
    window.Check2()->setChecked(picture);

    const QString preview = Preview(window);
    window.Click(window.Command1());
    const QString markup = ClipboardText();
    // The clipboard owns this object, so it is read before anything else is copied.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();

    const QStringList shown = ColoredCharacters(preview);
    // The preview stops after kPreviewCharacters characters, so only that much of the copy is
    // compared.
    QCOMPARE(shown, ColoredCharacters(markup).mid(0, kPreviewCharacters));
    QCOMPARE(HeartColor(preview), HeartColor(markup));
    // The lengths are those of the whole copy, including what the preview leaves out.
    QVERIFY(preview.contains(Lengths(markup, copied->data(QStringLiteral("text/plain")),
                                     copied->data(MarkupMimeData::kShiftJisText))));
  }

  // One character can be any length; the preview draws only the start of
  // one that is long, says so, and still gives the lengths of all of it.
  void LongCharacterIsShownCut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("heart");
    QTest::addColumn<QString>("page");

    const QString acute(QChar(0x0301));
    const QString a_and_31_marks = QStringLiteral("a") + acute.repeated(31);
    // The letter and its marks are one character of 100,001 units, of which the first 32 are
    // drawn: the letter and 31 marks.
    QTest::newRow("a + 100,000 combining marks")
        << QStringLiteral("a") + acute.repeated(100000) << false
        << Tag("FF0000", a_and_31_marks) + kCutNote;
    // A lone character is both first and last, so it keeps the start colour, and the heart after
    // it is red as well.
    QTest::newRow("heart after the cut") << QStringLiteral("a") + acute.repeated(5000) << true
                                         << Tag("FF0000", a_and_31_marks) + kCutNote +
                                                QStringLiteral("<FONT color=#FF0000>♥</FONT>");
    // Five characters step by 255/5 = 51: い, the second, has red 255 - 102 = 153 (99), and the
    // third has 102 (66). The third is cut, nothing after it is drawn, and the note counts the two
    // left.
    QTest::newRow("between other characters")
        << QStringLiteral("あいe") + acute.repeated(5000) + QStringLiteral("うえ") << false
        << Tag("FF0000", QStringLiteral("あ")) + Tag("990066", QStringLiteral("い")) +
               Tag("660099", QStringLiteral("e") + acute.repeated(31)) +
               QStringLiteral(
                   "…<font color=#808080>（長すぎる文字があるため途中まで表示、ほか 2 "
                   "文字）</font>");
    // 👨 takes 2 units and each joiner with 👩 takes 3, so ten pairs fill the 32 units exactly.
    QTest::newRow("emoji joined by zero-width joiners")
        << QStringLiteral("👨") + QStringLiteral("\u200D👩").repeated(3000) << false
        << Tag("FF0000", QStringLiteral("👨") + QStringLiteral("\u200D👩").repeated(10)) + kCutNote;
    // 葛 and fifteen selectors are 31 units: the 32nd is half a pair.
    QTest::newRow("variation selectors, cut before a surrogate pair")
        << QStringLiteral("葛") + QStringLiteral("\U000E0100").repeated(2000) << false
        << Tag("FF0000", QStringLiteral("葛") + QStringLiteral("\U000E0100").repeated(15)) +
               kCutNote;
    // Leading jamo do not break from one another, so all 3000 form a single character.
    QTest::newRow("Hangul leading jamo")
        << QStringLiteral("\u1100").repeated(3000) << false
        << Tag("FF0000", QStringLiteral("\u1100").repeated(32)) + kCutNote;
    QTest::newRow("32 units are drawn whole")
        << a_and_31_marks + QStringLiteral("b") << false
        << Tag("FF0000", a_and_31_marks) + Tag("0000FF", QStringLiteral("b"));
    // One mark more than the row above: the last mark is dropped, and b is only counted in the
    // note.
    QTest::newRow("33 units are cut")
        << a_and_31_marks + acute + QStringLiteral("b") << false
        << Tag("FF0000", a_and_31_marks) +
               QStringLiteral(
                   "…<font color=#808080>（長すぎる文字があるため途中まで表示、ほか 1 "
                   "文字）</font>");
  }

  void LongCharacterIsShownCut() {
    QFETCH(QString, text);
    QFETCH(bool, heart);
    QFETCH(QString, page);
    WindowFixture window;
    PasteRedToBlue(window, text, heart);

    const QString preview = Preview(window);
    QCOMPARE(Page(preview), page);
    window.Click(window.Command1());
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(preview.contains(Lengths(ClipboardText(), copied->data(QStringLiteral("text/plain")),
                                     copied->data(MarkupMimeData::kShiftJisText))));
  }

  void LinkPictureAndMissingSeparator() {
    WindowFixture window;
    window.Type(QStringLiteral("http://example.jp/a.gif"));
    window.Check2()->setChecked(true);
    QString preview = Preview(window);
    QVERIFY(preview.contains(QStringLiteral("http://example.jp/a.gif")));
    // The address is shown as text; an image tag in the tooltip would name something to load. Case
    // is ignored because HTML tags may be written either way.
    QVERIFY(!preview.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
    window.Click(window.Command1());
    // This markup is plain ASCII, one byte a character in both encodings, so the UTF-8 size serves
    // for both.
    QVERIFY(preview.contains(
        Lengths(ClipboardText(), ClipboardText().toUtf8(), ClipboardText().toUtf8())));

    window.Type(QStringLiteral("http://example.jp//mホーム"));
    preview = Preview(window);
    QVERIFY(preview.contains(QStringLiteral("<a href=\"http://example.jp/\">ホーム</a>")));
    window.Click(window.Command1());
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(preview.contains(Lengths(ClipboardText(), copied->data(QStringLiteral("text/plain")),
                                     copied->data(MarkupMimeData::kShiftJisText))));

    window.Type(QStringLiteral("http://example.jp/"));
    // Without "/m" there is no label, and the message takes the place of the whole preview.
    QCOMPARE(Preview(window), Form1::kNoLinkSeparatorMessage);
  }

  // Whatever the text names, the preview asks nothing of any server.
  void PreviewLoadsNothing() {
    // A real local server, on a port the system picks, stands behind each address, so a request
    // would arrive as a connection. The three texts name it as a picture, inside a link's label
    // and in plain text.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    for (const auto& [text, picture] :
         {std::pair{address + QStringLiteral("a.gif"), true},
          std::pair{address + QStringLiteral("/m<img src=\"%1b.png\">").arg(address), false},
          std::pair{QStringLiteral("<img src=\"%1c.png\">").arg(address), false}}) {
      WindowFixture window;
      window.Type(text);
      window.Check2()->setChecked(picture);
      Preview(window);
      // Drawing the tooltip is when a rich text would load what it names.
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        // QTipLabel is Qt's private tooltip class, so it can only be found by name; grab paints it
        // into a pixmap at once.
        if (widget->inherits("QTipLabel")) widget->grab();
      }
      // A connection would arrive a little later, so the server is given 300 ms before silence
      // counts.
      QVERIFY(!server.waitForNewConnection(300));
    }
  }
};

}  // namespace velunari

VELUNARI_UI_TEST_MAIN(velunari::GoPreviewTest)
#include "go_preview_test.moc"
