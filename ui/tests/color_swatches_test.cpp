#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QColorDialog>
#include <QHelpEvent>
#include <QToolTip>
#include <utility>

#include "window_fixture.h"

namespace velunari {
namespace {

// Clicks the swatch, notes the colour the chooser opens with, then picks
// `pick` in it, or cancels when `pick` is invalid.
QColor ChooseOn(WindowFixture& window, ColorSwatch* swatch, const QColor& pick) {
  QColor preselected;
  AnswerNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    if (dialog == nullptr) return modal->close(), void();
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

// The swatch's Press action, as a screen reader calls it.
void PressForScreenReader(ColorSwatch* swatch) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(swatch);
  accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Counts the colour choosers that open. Once `Ready` has run, it picks
// `pick` in every chooser that is open, the topmost first; until then it
// leaves them open, so that presses queued behind the first can run inside
// it. `WhileFirstOpen` runs once, in the first chooser.
class ChooserAnswers : public QObject {
 public:
  explicit ChooserAnswers(QColor pick) : pick_(pick) {
    qApp->installEventFilter(this);
    startTimer(10);
  }

  int opened() const { return opened_; }
  bool ready() const { return ready_; }
  // Queued behind whatever was queued before: when it runs, that has too.
  void Ready() {
    QMetaObject::invokeMethod(
        this, [this] { ready_ = true; }, Qt::QueuedConnection);
  }
  void WhileFirstOpen(std::function<void()> then) { while_first_open_ = std::move(then); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QColorDialog*>(watched)) ++opened_;
    return false;
  }

  void timerEvent(QTimerEvent*) override {
    auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (chooser == nullptr) return;
    if (while_first_open_) return std::exchange(while_first_open_, {})();
    if (!ready_) return;
    chooser->setCurrentColor(pick_);
    chooser->accept();
  }

 private:
  QColor pick_;
  int opened_ = 0;
  bool ready_ = false;
  std::function<void()> while_first_open_;
};

}  // namespace

class ColorSwatchesTest : public QObject {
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
    QCOMPARE(ChooseOn(window, window.Picture2(), QColor()), QColor(0, 255, 0));
    QCOMPARE(window.Picture2()->color(), ColorSwatch::kButtonFace);
  }

  void PickedColorsRunThroughTheMarkup() {
    WindowFixture window;
    ChooseOn(window, window.Picture1(), QColor(255, 0, 0));
    ChooseOn(window, window.Picture2(), QColor(0, 0, 255));
    window.Text1()->setFocus();
    window.Type(QStringLiteral("赤紫青"));
    window.Click(window.Check1());
    window.Click(window.Command1());
    QCOMPARE(ClipboardText(),
             QStringLiteral("<FONT COLOR=#FF0000>赤</FONT><FONT COLOR=#5500AA>紫</FONT>"
                            "<FONT COLOR=#0000FF>青</FONT>"
                            "<FONT FACE=\"Symbol\" color=#0000FF>♥</FONT>"));
  }

  // Hovering a swatch tells what a click does and the colour it holds now.
  void TooltipTellsTheColorAsItIsNow() {
    WindowFixture window;
    const auto tooltip = [](ColorSwatch* swatch) {
      QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), swatch->mapToGlobal(QPoint(4, 4)));
      QCoreApplication::sendEvent(swatch, &hover);
      return QToolTip::text();
    };
    QCOMPARE(tooltip(window.Picture1()),
             QStringLiteral("クリックして開始色を選びます。現在の色: 既定（#0F0000）"));
    ChooseOn(window, window.Picture2(), QColor(0x12, 0xAB, 0xEF));
    QCOMPARE(tooltip(window.Picture2()),
             QStringLiteral("クリックして終了色を選びます。現在の色: #12ABEF"));
  }

  // A screen reader's presses are queued, so a second one can arrive while
  // the chooser the first opened is still open, where no click can reach a
  // swatch; it does nothing, on either swatch.
  void PressWhileTheChooserIsOpenDoesNothing_data() {
    QTest::addColumn<bool>("first_clicked");
    QTest::addColumn<QList<int>>("swatches");  // 1 start, 2 end: the first opens the chooser

    QTest::newRow("start pressed once") << false << QList<int>{1};
    QTest::newRow("start pressed twice") << false << QList<int>{1, 1};
    QTest::newRow("end pressed twice") << false << QList<int>{2, 2};
    QTest::newRow("start pressed, then end") << false << QList<int>{1, 2};
    QTest::newRow("end pressed, then start twice") << false << QList<int>{2, 1, 1};
    QTest::newRow("start clicked, then pressed") << true << QList<int>{1, 1};
    QTest::newRow("start clicked, end pressed") << true << QList<int>{1, 2};
    QTest::newRow("end clicked, start pressed") << true << QList<int>{2, 1};
  }

  void PressWhileTheChooserIsOpenDoesNothing() {
    QFETCH(bool, first_clicked);
    QFETCH(QList<int>, swatches);
    WindowFixture window;
    const auto swatch = [&](int number) {
      return number == 1 ? window.Picture1() : window.Picture2();
    };
    ColorSwatch* first = swatch(swatches.first());
    ColorSwatch* other = swatch(3 - swatches.first());

    {
      ChooserAnswers answers(QColor(0, 255, 0));
      if (first_clicked) {
        answers.WhileFirstOpen([&] {
          for (int number : swatches.mid(1)) PressForScreenReader(swatch(number));
          answers.Ready();
        });
        window.Click(first);
      } else {
        for (int number : swatches) PressForScreenReader(swatch(number));
        answers.Ready();
      }
      QTRY_VERIFY(answers.ready() && QApplication::activeModalWidget() == nullptr);
      QCOMPARE(answers.opened(), 1);
      QCOMPARE(first->color(), 0x0000FF00);
      QCOMPARE(other->color(), ColorSwatch::kButtonFace);
    }
    // Once the chooser is closed, a press opens it again.
    ChooserAnswers again(QColor(0, 0, 255));
    PressForScreenReader(other);
    again.Ready();
    QTRY_VERIFY(again.ready() && QApplication::activeModalWidget() == nullptr);
    QCOMPARE(again.opened(), 1);
    QCOMPARE(other->color(), 0x00FF0000);
  }

  void KeysDoNotOpenTheChooser() {
    WindowFixture window;
    window.Picture1()->setFocus();
    QCOMPARE(QApplication::focusWidget(), window.Picture1());
    const ModalsOpened modals;
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(window.Picture1(), key);
    }
    QCoreApplication::processEvents();
    QCOMPARE(modals.names(), QStringList());
  }
};

}  // namespace velunari

VELUNARI_UI_TEST_MAIN(velunari::ColorSwatchesTest)
#include "color_swatches_test.moc"
