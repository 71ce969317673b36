/*
 * Copies markup through QtClipboard and reads Qt's clipboard back, to check the formats offered,
 * the text and the Shift_JIS bytes. The data slot gives rows of markup and expected bytes, and the
 * test slot runs once for each row.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include "markup_mime_data.h"
#include "plain_markup.h"
#include "qt_clipboard.h"

namespace velunari {

class ClipboardFormatsTest : public QObject {
  Q_OBJECT

 private slots:
  void OffersPlainTextAndShiftJis_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QByteArray>("shift_jis");
    // Each kanji takes two bytes (日 is 93 FA, 本 is 96 7B), the halfwidth ｩ one (A9).
    QTest::newRow("kanji and halfwidth kana")
        << QStringLiteral("<FONT COLOR=#FF0000>日本</FONT>ｩ")
        << QByteArray("<FONT COLOR=#FF0000>\x93\xFA\x96\x7B</FONT>\xA9");
    // Shift_JIS has no emoji, so 😀 is expected as a character reference to its code point,
    // U+1F600.
    QTest::newRow("emoji") << QStringLiteral("<FONT COLOR=#000000>😀</FONT>")
                           << QByteArray("<FONT COLOR=#000000>&#x1F600;</FONT>");
  }

  void OffersPlainTextAndShiftJis() {
    QFETCH(QString, markup);
    QFETCH(QByteArray, shift_jis);
    // HTML held beforehand gives the last check something to find if the copy left it there.
    auto* before = new QMimeData;
    before->setHtml(QStringLiteral("<b>old</b>"));
    QGuiApplication::clipboard()->setMimeData(before);

    QtClipboard clipboard;
    QVERIFY(clipboard.ReplaceMarkup(std::make_shared<PlainMarkup>(markup.toStdU16String())));

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The list of formats is what a platform offers to other programs.
    QCOMPARE(data->formats(),
             (QStringList{QStringLiteral("text/plain"), QStringLiteral("text/plain;charset=utf-8"),
                          MarkupMimeData::kShiftJisText}));
    QCOMPARE(data->text(), markup);
    QCOMPARE(data->data(MarkupMimeData::kShiftJisText), shift_jis);
    QVERIFY(!data->hasHtml());  // everything held before is gone
  }
};

}  // namespace velunari

QTEST_MAIN(velunari::ClipboardFormatsTest)
#include "clipboard_formats_test.moc"
