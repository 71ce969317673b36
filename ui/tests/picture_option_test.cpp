/*
 * Replays short scripts of user steps on a real window, then checks whether the picture option is
 * shown and whether it is ticked. A data row holds the steps and both expected states; the test
 * passes the steps in order to Perform, which turns them into key presses and clicks through
 * WindowFixture. Order matters, because the outcome depends on the changes the text goes through
 * and not just on how it ends.
 */
#include "window_fixture.h"

namespace velunari {

// Steps a user takes in the text box: "type:TEXT", "tick" (clicks the picture
// option), "backspace", "home" and "clear" (select all, then delete).
void Perform(WindowFixture& window, const QString& step) {
  if (step.startsWith(u"type:")) {
    // Drops the five characters of the prefix, so "type:x" types x at the cursor.
    window.Type(step.mid(5));
  } else if (step == u"tick") {
    window.Click(window.Check2());
    // The click can take the focus, so it is handed back before the next step.
    window.Text1()->setFocus();
  } else if (step == u"backspace") {
    QTest::keyClick(window.Text1(), Qt::Key_Backspace);
  } else if (step == u"home") {
    QTest::keyClick(window.Text1(), Qt::Key_Home);
  } else if (step == u"clear") {
    QTest::keyClick(window.Text1(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window.Text1(), Qt::Key_Delete);
  } else {
    // QFAIL returns from Perform alone: the row counts as failed, but the caller's loop still runs
    // the steps that follow.
    QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
  }
}

class PictureOptionTest : public QObject {
  Q_OBJECT

 private slots:
  void FollowsTheAddressAsItIsTyped_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("gif address shows it") << QStringList{"type:http://a.jp/b.gif"} << true << false;
    QTest::newRow("upper-case JPG shows it")
        << QStringList{"type:http://a.jp/B.JPG"} << true << false;
    QTest::newRow("jpg without a dot shows it")
        << QStringList{"type:http://a.jp/bjpg"} << true << false;
    QTest::newRow("one more character hides and unticks it")
        << QStringList{"type:http://a.jp/b.gif", "tick", "type:x"} << false << false;
    QTest::newRow("removing it again shows it unticked")
        << QStringList{"type:http://a.jp/b.gif", "tick", "type:x", "backspace"} << true << false;
    QTest::newRow("ticked and still a picture")
        << QStringList{"type:http://a.jp/b.gif", "tick"} << true << true;
    QTest::newRow("deleting all at once leaves it shown")
        << QStringList{"type:http://a.jp/b.jpg", "tick", "clear"} << true << true;
    QTest::newRow("deleting the last unit hides it")
        << QStringList{"type:http://a.jp/b.jpg", "tick", "backspace"} << false << false;
    QTest::newRow("no longer an address keeps it")
        << QStringList{"type:http://a.jp/b.jpg", "tick", "home", "type:x"} << true << true;
    QTest::newRow("upper-case HTTP never shows it")
        << QStringList{"type:HTTP://a.jp/b.gif"} << false << false;
    QTest::newRow("https never shows it")
        << QStringList{"type:https://a.jp/b.gif"} << false << false;
    QTest::newRow("jpeg does not show it")
        << QStringList{"type:http://a.jp/b.jpeg"} << false << false;
    QTest::newRow("png does not show it")
        << QStringList{"type:http://a.jp/b.png"} << false << false;
    QTest::newRow("full-width jpg does not show it")
        << QStringList{"type:http://a.jp/b.ｊｐｇ"} << false << false;
  }

  void FollowsTheAddressAsItIsTyped() {
    QFETCH(QStringList, steps);
    QFETCH(bool, shown);
    QFETCH(bool, ticked);
    // A new window for each row, so no text or tick carries over.
    WindowFixture window;
    for (const QString& step : steps) Perform(window, step);
    QCOMPARE(window.Check2()->isVisible(), shown);
    QCOMPARE(window.Check2()->isChecked(), ticked);
  }
};

}  // namespace velunari

VELUNARI_UI_TEST_MAIN(velunari::PictureOptionTest)
#include "picture_option_test.moc"
