#include <QDir>
#include <QTest>

#include "ink.h"
#include "x_session.h"

namespace velunari::e2e {
namespace {

void Keep(const QImage& image, const QString& name) {
  QDir().mkpath(QStringLiteral(VELUNARI_ARTIFACTS_DIR));
  QVERIFY(image.save(QStringLiteral(VELUNARI_ARTIFACTS_DIR "/") + name));
}

// The caption is drawn, and inside the control with room to spare.
void ExpectCaption(const QImage& shot, const char* control, const QRect& area) {
  const QRect ink = InkBounds(shot, area);
  QVERIFY2(!ink.isEmpty(), control);
  QVERIFY2(area.adjusted(1, 1, -1, -1).contains(ink), control);
}

// How many light pixels area holds: on the black screen around the window,
// those of a tooltip.
int Lit(const QImage& image, const QRect& area) {
  int lit = 0;
  const QRect clipped = area.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    for (int x = clipped.left(); x <= clipped.right(); ++x) lit += qGray(image.pixel(x, y)) > 200;
  }
  return lit;
}

}  // namespace

// The window as a person sees it, kept as an artifact (and, through
// scripts/refresh-screenshot.sh, as the README's screenshot).
class WindowScreenshotTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowShowsItsControlsAndCaptions() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(x.PickColor(kStartSwatch, QStringLiteral("#e6143c")));
    QVERIFY(x.PickColor(kEndSwatch, QStringLiteral("#2846e6")));
    x.PasteIntoTextBox(QStringLiteral("こんにちは、世界"));
    x.Click(kHeartBox);
    x.Click(kTextBox);

    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(
        !InkBounds(shot = x.Capture(), layout::kText1.adjusted(3, 3, -3, -3)).isEmpty(), 5000);
    Keep(shot, QStringLiteral("window.png"));
    QCOMPARE(shot.size(), layout::kClientArea);
    QCOMPARE(QColor(shot.pixel(kStartSwatch)), QColor(0xe6, 0x14, 0x3c));
    QCOMPARE(QColor(shot.pixel(kEndSwatch)), QColor(0x28, 0x46, 0xe6));
    ExpectCaption(shot, "heart", layout::kCheck1);
    ExpectCaption(shot, "ＧＯ", layout::kCommand1.adjusted(3, 3, -3, -3));
    QVERIFY(InkBounds(shot, kPictureBoxArea).isEmpty());

    // Hovering ＧＯ previews the result below the window. Without a window
    // manager the window sits at the screen's corner.
    // The window's own background, below the controls: nothing happens.
    x.Click(QPoint(layout::kCheck2.center().x(), layout::kCheck2.bottom() + 6));
    x.Run({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"),
           x.main_window(), QString::number(kGoButton.x()), QString::number(kGoButton.y())});
    x.Run({QStringLiteral("xdotool"), QStringLiteral("mousemove_relative"), QStringLiteral("1"),
           QStringLiteral("1")});
    QImage screen;
    QTRY_VERIFY_WITH_TIMEOUT(
        Lit(screen = x.Capture(QStringLiteral("root")), QRect(0, 80, 800, 50)) > 2000, 5000);
    Keep(screen.copy(0, 0, 800, 130), QStringLiteral("window-preview.png"));

    x.Click(kTextBox);
    x.Key(QStringLiteral("ctrl+a"));
    x.TypeAscii(QStringLiteral("http://example.jp/cat.jpg"));
    QTRY_VERIFY_WITH_TIMEOUT(!InkBounds(shot = x.Capture(), kPictureBoxArea).isEmpty(), 5000);
    Keep(shot, QStringLiteral("window-picture-option.png"));
    ExpectCaption(shot, "画像表示", kPictureBoxArea);
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::WindowScreenshotTest)
#include "window_screenshot_test.moc"
