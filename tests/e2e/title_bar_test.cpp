#include <QDir>
#include <QHash>
#include <QTest>
#include <cstdlib>
#include <vector>

#include "wayland_session.h"

namespace velunari::e2e {
namespace {

struct Run {
  int left;
  int right;  // past the last column
  int width() const { return right - left; }
};

// What a title bar shows, read from a screenshot of the window with its
// frame: the columns where something stands out from the bar's background,
// as runs (a gap narrower than 6 pixels at scale 1 is inside a word or a
// symbol), left to right.
struct TitleBar {
  int width = 0;
  int height = 0;
  std::vector<Run> runs;
};

TitleBar ReadTitleBar(QImage window, int scale) {
  window = window.convertToFormat(QImage::Format_ARGB32);
  // The window and its frame without their shadow (which is translucent).
  QRect opaque;
  for (int y = 0; y < window.height(); ++y) {
    for (int x = 0; x < window.width(); ++x) {
      if (qAlpha(window.pixel(x, y)) == 255) opaque |= QRect(x, y, 1, 1);
    }
  }
  window = window.copy(opaque);
  // Above the client area, inside the border (as wide on each side as
  // below).
  const int border = (window.width() - 335 * scale) / 2;
  TitleBar bar{window.width(), window.height() - 79 * scale - border, {}};
  QHash<QRgb, int> colours;
  for (int y = 0; y < bar.height; ++y) {
    for (int x = 0; x < bar.width; ++x) ++colours[window.pixel(x, y)];
  }
  QRgb background = 0;
  for (auto colour = colours.cbegin(); colour != colours.cend(); ++colour) {
    if (colour.value() > colours.value(background)) background = colour.key();
  }
  std::vector<bool> ink(static_cast<std::size_t>(bar.width));
  for (int x = 0; x < bar.width; ++x) {
    for (int y = 0; y < bar.height; ++y) {
      const QRgb pixel = window.pixel(x, y);
      if (qAlpha(pixel) == 255 && std::abs(qGray(pixel) - qGray(background)) > 96) {
        ink[static_cast<std::size_t>(x)] = true;
      }
    }
  }
  for (int x = 0; x < bar.width; ++x) {
    if (!ink[static_cast<std::size_t>(x)]) continue;
    int end = x;
    while (end < bar.width && ink[static_cast<std::size_t>(end)]) ++end;
    if (!bar.runs.empty() && x - bar.runs.back().right < 6 * scale) {
      bar.runs.back().right = end;
    } else {
      bar.runs.push_back({x, end});
    }
    x = end;
  }
  return bar;
}

QString Describe(const TitleBar& bar) {
  QStringList runs;
  for (const Run& run : bar.runs) runs << QStringLiteral("%1-%2").arg(run.left).arg(run.right);
  return QStringLiteral("a title bar %1 × %2 with marks at %3")
      .arg(bar.width)
      .arg(bar.height)
      .arg(runs.join(QStringLiteral(", ")));
}

}  // namespace

// The window's title bar as each desktop draws it, compared with what the
// frame must show: the caption and the close box, no minimise and no
// maximise button; where the desktop's protocol allows no less, the
// closest it does.
class TitleBarTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsTheCaptionAndTheCloseBoxOnly_data() {
    QTest::addColumn<Compositor>("compositor");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("centred");  // the caption in the middle, as the desktop does
    QTest::addColumn<int>("before");    // marks left of the caption
    QTest::addColumn<int>("after");     // and right of it: the buttons

    // GNOME draws the frame of the window, which the program puts on X11
    // (XWayland), itself: the close box alone follows the window's flags.
    QTest::newRow("gnome-shell") << Compositor::kGnomeShell << 1 << true << 0 << 1;
    QTest::newRow("gnome-shell-scale-2") << Compositor::kGnomeShell << 2 << true << 0 << 1;
    // kwin's Breeze frame: the window's icon (its menu) at the left, and at
    // the right minimise, which no Wayland window can refuse (xdg-shell has
    // no way to say so), and the close box. No maximise: the window's size
    // is fixed.
    QTest::newRow("kwin") << Compositor::kKwin << 1 << true << 1 << 2;
    // sway's title bar has the caption and no buttons on any window.
    QTest::newRow("sway") << Compositor::kSway << 1 << false << 0 << 0;
  }

  void ShowsTheCaptionAndTheCloseBoxOnly() {
    QFETCH(Compositor, compositor);
    QFETCH(int, scale);
    QFETCH(bool, centred);
    QFETCH(int, before);
    QFETCH(int, after);
    WaylandSession wayland(compositor, scale);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    QVERIFY2(wayland.StartProgram(), qPrintable(wayland.error()));
    if (compositor == Compositor::kGnomeShell) {
      QVERIFY2(wayland.ProgramOnX11(), "on GNOME the program did not go to XWayland");
      // The shell pairs the window with the desktop entry, and its icon.
      QCOMPARE(wayland.Window().value(QStringLiteral("app_id")).toString(),
               QStringLiteral("org.velunari.Velunari"));
    }
    if (compositor == Compositor::kSway) {
      // A window of fixed size floats, in a frame with a title bar.
      QCOMPARE(wayland.Window().value(QStringLiteral("type")).toString(),
               QStringLiteral("floating_con"));
      QCOMPARE(wayland.Window().value(QStringLiteral("border")).toString(),
               QStringLiteral("normal"));
    }

    // As soon as the window shows, its frame may not have been drawn whole:
    // the title bar is read once it shows something and looks the same twice
    // in a row.
    QImage window;
    TitleBar bar;
    QString seen;
    QTRY_VERIFY2_WITH_TIMEOUT(
        [&] {
          const QString before = seen;
          window = wayland.CaptureWindow(true);
          bar = ReadTitleBar(window, scale);
          seen = Describe(bar);
          return !window.isNull() && !bar.runs.empty() && seen == before;
        }(),
        qPrintable(window.isNull() ? QStringLiteral("the compositor gave no screenshot") : seen),
        5000);
    QDir().mkpath(QStringLiteral(VELUNARI_ARTIFACTS_DIR));
    window.save(QStringLiteral(VELUNARI_ARTIFACTS_DIR "/title-bar-%1.png")
                    .arg(QString::fromLatin1(QTest::currentDataTag())));
    // The client area is drawn at the monitor's scale.
    QVERIFY2(bar.width >= 335 * scale, qPrintable(seen));
    // The caption is the widest mark.
    std::size_t caption = 0;
    for (std::size_t i = 0; i < bar.runs.size(); ++i) {
      if (bar.runs[i].width() > bar.runs[caption].width()) caption = i;
    }
    QVERIFY2(static_cast<int>(caption) == before, qPrintable(seen));
    QVERIFY2(static_cast<int>(bar.runs.size() - caption - 1) == after, qPrintable(seen));
    if (centred) {
      const Run& title = bar.runs[caption];
      QVERIFY2(std::abs(title.left + title.right - bar.width) <= 6 * scale, qPrintable(seen));
    }
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::TitleBarTest)
#include "title_bar_test.moc"
