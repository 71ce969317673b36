/*
 * Checks the two colour swatches by clicking them in a shown window: which colour the chooser
 * opens with, what a pick or a cancel leaves behind, and how picks reach the copied markup and the
 * tooltip. ChooseOn makes one round trip through the chooser, and the tests compare the colour it
 * returns with the one the swatch then holds. Each test builds its own window.
 */
#include <QColorDialog>
#include <QHelpEvent>
#include <QToolTip>

#include "window_fixture.h"

namespace velunari {
namespace {

// Clicks the swatch, notes the colour the chooser opens with, then picks
// `pick` in it, or cancels when `pick` is invalid.
QColor ChooseOn(WindowFixture& window, ColorSwatch* swatch, const QColor& pick) {
  QColor preselected;
  // The answer has to be arranged before the click, because the click returns only once the
  // chooser has closed; by then preselected is filled in.
  AnswerNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    // Any other modal is closed too, since the click would wait on it; the result then stays an
    // invalid colour.
    if (dialog == nullptr) return modal->close(), void();
    // Read before the pick is set, which would replace it.
    preselected = dialog->currentColor();
    if (pick.isValid()) {
      dialog->setCurrentColor(pick);
      dialog->accept();
    } else {
      dialog->reject();
    }
  });
  window.Click(swatch);
  return preselected;
}

}  // namespace

class ColourSwatchesTest : public QObject {
  Q_OBJECT

 private slots:
  void FirstOpeningPreselectsBlackAndCancelChangesNothing() {
    WindowFixture window;
    QCOMPARE(ChooseOn(window, window.Picture2(), QColor()), QColor(Qt::black));
    QCOMPARE(window.Picture2()->color(), ColorSwatch::kButtonFace);
    QCOMPARE(ChooseOn(window, window.Picture1(), QColor()), QColor(Qt::black));
    QCOMPARE(window.Picture1()->color(), ColorSwatch::kButtonFace);
  }

  void PickOnOneSwatchPreselectsItOnTheOther() {
    WindowFixture window;
    ChooseOn(window, window.Picture1(), QColor(0, 255, 0));
    QCOMPARE(window.Picture1()->color(), 0x0000FF00);
    // The chooser starts from the colour last accepted on either swatch, and cancelling leaves
    // this swatch unset.
    QCOMPARE(ChooseOn(window, window.Picture2(), QColor()), QColor(0, 255, 0));
    QCOMPARE(window.Picture2()->color(), ColorSwatch::kButtonFace);
  }

  void PickedColoursRunThroughTheMarkup() {
    WindowFixture window;
    ChooseOn(window, window.Picture1(), QColor(255, 0, 0));
    ChooseOn(window, window.Picture2(), QColor(0, 0, 255));
    window.Text1()->setFocus();
    window.Type(QStringLiteral("赤紫青"));
    window.Click(window.Check1());
    window.Click(window.Command1());
    // Character k of n lies k/n of the way to the end colour, except that the first keeps the
    // start colour. 紫 is 2 of 3, so red falls to 85 (55) and blue rises to 170 (AA).
    QCOMPARE(ClipboardText(),
             QStringLiteral("<FONT COLOR=#FF0000>赤</FONT><FONT COLOR=#5500AA>紫</FONT>"
                            "<FONT COLOR=#0000FF>青</FONT>"
                            "<FONT FACE=\"Symbol\" color=#0000FF>ｩ</FONT>"));
  }

  // Hovering a swatch tells what a click does and the colour it holds now.
  void TooltipTellsTheColourAsItIsNow() {
    WindowFixture window;
    const auto tooltip = [](ColorSwatch* swatch) {
      QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), swatch->mapToGlobal(QPoint(4, 4)));
      QCoreApplication::sendEvent(swatch, &hover);
      return QToolTip::text();
    };
    QCOMPARE(tooltip(window.Picture1()),
             QStringLiteral("クリックして開始色を選びます（いまの色: 既定の色（#0F0000））"));
    ChooseOn(window, window.Picture2(), QColor(0x12, 0xAB, 0xEF));
    // The three bytes differ, so red and blue in the wrong order would show.
    QCOMPARE(tooltip(window.Picture2()),
             QStringLiteral("クリックして終了色を選びます（いまの色: #12ABEF）"));
  }

  void KeysDoNotOpenTheChooser() {
    WindowFixture window;
    window.Picture1()->setFocus();
    // The swatch does take the focus, so the keys below are ignored by choice and not for want of
    // it.
    QCOMPARE(QApplication::focusWidget(), window.Picture1());
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(window.Picture1(), key);
    }
    QCoreApplication::processEvents();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }
};

}  // namespace velunari

VELUNARI_UI_TEST_MAIN(velunari::ColourSwatchesTest)
#include "colour_swatches_test.moc"
