/*
 * Pins down how the window looks and behaves before ＧＯ is used: its fixed size and icon, the place
 * and accessible name of each control, the mirrored layout, the tab order, the fonts and the
 * starting state. Each test builds a fresh window and reads the live widgets. The two geometry
 * tests share one table, and the mirrored one derives its expected places from it. The focus tests
 * need an active window, which the fixture waits for.
 */
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QScopeGuard>

#include "window_fixture.h"

namespace velunari {

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowIsFixedWithCloseBoxOnly() {
    WindowFixture window;
    QCOMPARE(window.form().windowTitle(), QStringLiteral("Velunari"));
    QCOMPARE(window.form().size(), QSize(335, 79));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(window.form().minimumSize(), window.form().maximumSize());
    const Qt::WindowFlags flags = window.form().windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The program's icon as drawn, at the size it is drawn in.
    const QIcon icon = window.form().windowIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    // Both images are brought to one pixel format first, so that the comparison is of pixels and
    // not of how they are stored.
    QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(QStringLiteral(":/icons/velunari.png")).convertToFormat(QImage::Format_ARGB32));
  }

  void ControlsSitWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("accessible");
    // Right edges line up: Text1 ends at 8 + 313 = 321 and Command1 at 232 + 89 = 321. A change to
    // one geometry has to be made here too.
    QTest::newRow("Text1") << "Text1" << QRect(8, 8, 313, 25) << "テキスト";
    QTest::newRow("Check1") << "Check1" << QRect(96, 40, 41, 25) << "ハート";
    QTest::newRow("Picture1") << "Picture1" << QRect(8, 40, 33, 25) << "開始色";
    QTest::newRow("Picture2") << "Picture2" << QRect(48, 40, 33, 25) << "終了色";
    QTest::newRow("Command1") << "Command1" << QRect(232, 40, 89, 25) << "ＧＯ";
    QTest::newRow("Check2") << "Check2" << QRect(152, 40, 73, 25) << "画像表示";
  }

  void ControlsSitWhereTheLayoutPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, accessible);
    WindowFixture window;
    auto* control = window.form().findChild<QWidget*>(name);
    // A failed check returns from the test here, before the pointer is used.
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->accessibleName(), accessible);
  }

  // Qt's -reverse: the window is the mirror image of its layout.
  void ControlsSitMirroredRightToLeft_data() { ControlsSitWhereTheLayoutPutsThem_data(); }

  void ControlsSitMirroredRightToLeft() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The direction belongs to the whole application, and a failed comparison returns early, so a
    // guard puts it back for the tests that follow. It is declared before the window and so runs
    // after the window is gone.
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    WindowFixture window;
    auto* control = window.form().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    const int width = window.form().width();
    // QRect::right() is the last column inside, hence the extra 1. Picture1 spans columns 8 to 40
    // in a window 335 wide, so its mirrored left edge is 335 - 40 - 1 = 294.
    QCOMPARE(control->geometry(),
             QRect(QPoint(width - geometry.right() - 1, geometry.top()), geometry.size()));
    QCOMPARE(control->layoutDirection(), Qt::RightToLeft);
  }

  void StartsEmptyWithTheFocusInTheTextBox() {
    WindowFixture window;
    QCOMPARE(QApplication::focusWidget(), window.Text1());
    QCOMPARE(window.Text1()->text(), QString());
    QVERIFY(!window.Check1()->isChecked());
    QVERIFY(!window.Check2()->isChecked());
    // The picture option is hidden until the text calls for it.
    QVERIFY(!window.Check2()->isVisible());
    QCOMPARE(window.Picture1()->color(), ColorSwatch::kButtonFace);
    QCOMPARE(window.Picture2()->color(), ColorSwatch::kButtonFace);
    QCOMPARE(window.Command1()->text(), QStringLiteral("ＧＯ"));
    QCOMPARE(window.Check2()->text(), QStringLiteral("画像表示"));
  }

  void TabGoesThroughTheControlsInOrder() {
    WindowFixture window;
    window.Check2()->show();  // the hidden picture option is skipped otherwise
    // The order does not follow the places on screen: the heart comes before the swatches to its
    // left. Ending at Text1, where the focus started, shows that the chain closes.
    const QList<QWidget*> order = {window.Check1(),   window.Picture1(), window.Picture2(),
                                   window.Command1(), window.Check2(),   window.Text1()};
    for (QWidget* expected : order) {
      // Each key goes to whatever has the focus now, so one wrong step fails at that step.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), expected);
    }
  }

  void TextBoxTakesLongTexts() {
    WindowFixture window;
    // QLineEdit stops at 32,767 characters by default, so this length passes only if the limit has
    // been raised.
    const QString long_text(100000, QChar(u'あ'));
    window.Text1()->setText(long_text);
    QCOMPARE(window.Text1()->text().size(), long_text.size());
  }

  void FontsResolveToTheirSubstitutes() {
    WindowFixture window;
    // QFontInfo names the font really in use, while font() gives only the one asked for, so the
    // test needs these fonts installed.
    QCOMPARE(QFontInfo(window.Text1()->font()).family(), QStringLiteral("IPAGothic"));
    QCOMPARE(QFontInfo(window.Check2()->font()).family(), QStringLiteral("IPAPGothic"));
    // The symbol face draws 0xA9 as a heart.
    QVERIFY(QFontInfo(window.Check1()->font()).family().startsWith(u"Standard Symbols PS"));
    QCOMPARE(window.Check1()->text(), QString(QChar(0xA9)));
  }

  void BackgroundClickChangesNothing() {
    WindowFixture window;
    // This text brings up the picture option, giving the click something visible to disturb.
    window.Type(QStringLiteral("http://a/b.gif"));
    // Created after the typing, so it records only modals that open from here on.
    const ModalsOpened modals;
    // The lowest controls end at y = 40 + 25 = 65, so a click at 72 lands on the bare form.
    QTest::mouseClick(&window.form(), Qt::LeftButton, {}, QPoint(150, 72));
    QCoreApplication::processEvents();
    QCOMPARE(modals.names(), QStringList());
    QCOMPARE(window.Text1()->text(), QStringLiteral("http://a/b.gif"));
    QVERIFY(window.Check2()->isVisible());
  }
};

}  // namespace velunari

// The moc include after this line has to stay: the class and its Q_OBJECT are in a .cpp file, so
// its meta-object code is compiled in here.
VELUNARI_UI_TEST_MAIN(velunari::WindowLayoutTest)
#include "window_layout_test.moc"
