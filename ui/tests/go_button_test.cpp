/*
 * Drives the window with simulated clicks and keys and checks what GO leaves behind: the
 * clipboard, the text box, the ticks, the focus and the cursor's blinking. Each test builds its
 * own window, but the clipboard is shared by the whole process. Tests in which GO must not copy
 * therefore first put a known text there, or look at the window alone. Where GO warns, a handler
 * is set up before the click to read and close the message box.
 */
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QStyleHints>

#include "failing_clipboards.h"
#include "markup_mime_data.h"
#include "window_fixture.h"

namespace velunari {
namespace {

// Runs action, closes the message box it opens and gives back the box's
// title and text.
QStringList MessageShownBy(const std::function<void()>& action) {
  QStringList said;
  // Set up before the action runs, because a modal box holds the action up until it is closed. A
  // modal that is not a message box is closed too, but leaves the list empty, so the caller's
  // comparison fails instead of the test hanging.
  AnswerNextModal([&said](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) said = {box->windowTitle(), box->text()};
    modal->close();
  });
  action();
  return said;
}

}  // namespace

class GoButtonTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest runs the test once per row. QFETCH finds a column by its name and type, so both must
  // match the ones given here.
  void ResetsTheInputsTheModeAsks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("tick_picture");
    QTest::addColumn<QString>("retyped");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("heart_after");
    QTest::addColumn<bool>("picture_ticked_after");
    QTest::addColumn<bool>("picture_shown_after");

    // Before any pick both swatches hold the button-face reference: 0F0000.
    QTest::newRow("gradient") << "あい" << false << ""
                              << QStringLiteral(
                                     "<FONT COLOR=#0F0000>あ</FONT><FONT COLOR=#0F0000>い</FONT>"
                                     "<FONT FACE=\"Symbol\" color=#0F0000>♥</FONT>")
                              << false << false << false;
    // The tick is set while the address is in the box, then "z" replaces it. The copy is a
    // gradient despite the tick, and both the tick and its visible check box outlast GO.
    QTest::newRow("gradient keeps the picture tick")
        << "http://a.jp/b.gif" << true << "z"
        << QStringLiteral(
               "<FONT COLOR=#0F0000>z</FONT><FONT FACE=\"Symbol\" color=#0F0000>♥</FONT>")
        << false << true << true;
    // The heart is ticked in every row, yet picture markup holds none. GO still clears that tick
    // along with the picture's.
    QTest::newRow("picture") << "http://a.jp/b.gif" << true << ""
                             << QStringLiteral("<IMG SRC=http://a.jp/b.gif>") << false << false
                             << false;
    QTest::newRow("link keeps the heart")
        << "http://a.jp//mサイト" << false << ""
        << QStringLiteral("<A HREF=\"http://a.jp/\">サイト</A>") << true << false << false;
  }

  void ResetsTheInputsTheModeAsks() {
    QFETCH(QString, typed);
    QFETCH(bool, tick_picture);
    QFETCH(QString, retyped);
    QFETCH(QString, clipboard);
    QFETCH(bool, heart_after);
    QFETCH(bool, picture_ticked_after);
    QFETCH(bool, picture_shown_after);

    WindowFixture window;
    window.Type(typed);
    if (tick_picture) window.Click(window.Check2());
    if (!retyped.isEmpty()) {
      // Selecting everything makes the typed text replace the old one instead of being added to
      // it.
      window.Text1()->selectAll();
      window.Type(retyped);
    }
    window.Click(window.Check1());
    window.Click(window.Command1());

    QCOMPARE(ClipboardText(), clipboard);
    QCOMPARE(window.Text1()->text(), QString());
    QCOMPARE(window.Check1()->isChecked(), heart_after);
    QCOMPARE(window.Check2()->isChecked(), picture_ticked_after);
    QCOMPARE(window.Check2()->isVisible(), picture_shown_after);
    // GO does not take the focus away from the button.
    QCOMPARE(QApplication::focusWidget(), window.Command1());
  }

  // A pasted million characters reach the text box whole (no length cap),
  // the cursor stops blinking meanwhile, and GO copies every character.
  void LongPastedTextGoesWholeToTheClipboard() {
    constexpr int kCharacters = 1000000;
    QString text(kCharacters, QChar(u'あ'));
    // A last character unlike the others shows that the end arrived, which the length alone would
    // not.
    text[kCharacters - 1] = QChar(u'ん');
    // Read before the window exists, so that it is the value the blinking must return to.
    const int flash_time = QGuiApplication::styleHints()->cursorFlashTime();
    WindowFixture window;
    SetClipboardText(text);
    QTest::keyClick(window.Text1(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window.Text1()->text().size(), kCharacters);
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);

    window.Click(window.Command1());
    const QString markup = ClipboardText();
    // Each character takes 28 units: 20 for the opening tag, 1 for itself and 7 for the closing
    // tag. The heart is not ticked, so nothing follows the last one.
    QCOMPARE(markup.size(), 28 * kCharacters);
    QVERIFY(markup.startsWith(QStringLiteral("<FONT COLOR=#0F0000>あ</FONT>")));
    QVERIFY(markup.endsWith(QStringLiteral("<FONT COLOR=#0F0000>ん</FONT>")));
    const QByteArray shift_jis =
        QGuiApplication::clipboard()->mimeData()->data(MarkupMimeData::kShiftJisText);
    // Only the character grows in Shift_JIS, to two bytes, while the tags stay one byte per
    // letter: 20 + 2 + 7 = 29.
    QCOMPARE(shift_jis.size(), 29 * kCharacters);
    QVERIFY(shift_jis.endsWith("<FONT COLOR=#0F0000>\x82\xF1</FONT>"));
    QCOMPARE(window.Text1()->text(), QString());
    // GO has emptied the box, and with the long text gone the cursor blinks at its old rate again.
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flash_time);
  }

  // The focus moves to the button with the click, after GO, not with the
  // press: a press would first repaint a long text box for nothing.
  void PressAloneLeavesTheFocusInTheTextBox() {
    WindowFixture window;
    window.Type(QStringLiteral("a"));
    QTest::mousePress(window.Command1(), Qt::LeftButton, {}, window.Command1()->rect().center());
    QCOMPARE(QApplication::focusWidget(), window.Text1());
    QTest::mouseRelease(window.Command1(), Qt::LeftButton, {}, window.Command1()->rect().center());
    QCOMPARE(QApplication::focusWidget(), window.Command1());
  }

  // The second click of a double click is part of the first press: it must
  // not run GO on the box the first has just emptied. A GO on the empty box
  // once the double-click interval has passed still clears the clipboard.
  void DoubleClickKeepsTheMarkupOfItsFirstClick() {
    // The three clicks follow one another at once, so the two after the first fall within the
    // double-click interval. Had either run GO on the emptied box, the clipboard would be empty.
    WindowFixture window;
    window.Type(QStringLiteral("あ"));
    window.Click(window.Command1());
    window.Click(window.Command1());
    window.Click(window.Command1());
    QCOMPARE(ClipboardText(), QStringLiteral("<FONT COLOR=#0F0000>あ</FONT>"));

    // The extra 50 ms put the next click clearly outside the interval, so it counts as a new
    // press.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    window.Click(window.Command1());
    QCOMPARE(ClipboardText(), QString());
    // The clipboard holds an empty text, not nothing at all; ClipboardText alone might not tell
    // the two apart.
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasText());
  }

  // Qt has separate key codes for the main Return key and the keypad's Enter, so both are tried.
  void EnterInTheTextBoxDoesNotRunGo() {
    WindowFixture window;
    SetClipboardText(QStringLiteral("before"));
    window.Type(QStringLiteral("あい"));
    QTest::keyClick(window.Text1(), Qt::Key_Return);
    QTest::keyClick(window.Text1(), Qt::Key_Enter);
    QCOMPARE(window.Text1()->text(), QStringLiteral("あい"));
    QCOMPARE(ClipboardText(), QStringLiteral("before"));
  }

  void SpaceOnTheFocusedButtonRunsGo() {
    WindowFixture window;
    window.Type(QStringLiteral("a"));
    window.Command1()->setFocus();
    QTest::keyClick(window.Command1(), Qt::Key_Space);
    QCOMPARE(ClipboardText(), QStringLiteral("<FONT COLOR=#0F0000>a</FONT>"));
  }

  // An address without "/m" has no label to link. GO warns instead of copying, and the text, the
  // tick and the earlier clipboard all stay, so the user can add the separator and try again.
  void LinkWithoutSeparatorWarnsAndKeepsEverything() {
    WindowFixture window;
    SetClipboardText(QStringLiteral("before"));
    window.Type(QStringLiteral("http://a.jp/"));
    window.Click(window.Check1());
    const QStringList said = MessageShownBy([&] { window.Click(window.Command1()); });
    QCOMPARE(said, (QStringList{QStringLiteral("Velunari"), Form1::kNoLinkSeparatorMessage}));
    QCOMPARE(window.Text1()->text(), QStringLiteral("http://a.jp/"));
    QVERIFY(window.Check1()->isChecked());
    QCOMPARE(ClipboardText(), QStringLiteral("before"));
  }

  void FailedCopyWarnsAndKeepsEverything_data() {
    QTest::addColumn<bool>("out_of_memory");
    QTest::addColumn<QString>("message");
    QTest::newRow("clipboard refused") << false << Form1::kClipboardFailedMessage;
    QTest::newRow("out of memory") << true << Form1::kOutOfMemoryMessage;
  }

  void FailedCopyWarnsAndKeepsEverything() {
    QFETCH(bool, out_of_memory);
    QFETCH(QString, message);
    // Declared before the window, which is given a pointer to one of them, so that they are
    // destroyed after it.
    RefusingClipboard refusing;
    FullClipboard full;
    // The cast gives both branches a common type: pointers to two different derived classes have
    // none of their own.
    WindowFixture window(out_of_memory ? static_cast<Clipboard*>(&full) : &refusing);
    window.Type(QStringLiteral("あい"));
    window.Click(window.Check1());
    const QStringList said = MessageShownBy([&] { window.Click(window.Command1()); });
    QCOMPARE(said, (QStringList{QStringLiteral("Velunari"), message}));
    QCOMPARE(window.Text1()->text(), QStringLiteral("あい"));
    QVERIFY(window.Check1()->isChecked());
  }
};

}  // namespace velunari

// The test class has Q_OBJECT and is defined in a .cpp, so moc's output for it is included below,
// after the class.
VELUNARI_UI_TEST_MAIN(velunari::GoButtonTest)
#include "go_button_test.moc"
