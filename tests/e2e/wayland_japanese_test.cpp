#include <QTest>

#include "control_points.h"
#include "how_it_ended.h"
#include "initial_gradient.h"
#include "text_box_ink.h"
#include "wayland_session.h"

namespace velunari::e2e {
namespace {

// Which desktop and input method this test binary runs with (one binary for
// each): IBus on GNOME Shell, which starts it itself; fcitx5 as kwin's own
// input method; fcitx5 on sway.
constexpr Compositor kCompositor = VELUNARI_COMPOSITOR;
constexpr InputMethod kMethod = VELUNARI_INPUT_METHOD;

// The two forms: UTF-8 as Wayland programs ask for it (an X11 program's
// plain "text/plain" reaches them through mutter as X11's Latin-1 STRING),
// and Shift_JIS.
const QString kUtf8 = QStringLiteral("text/plain;charset=utf-8");
const QString kShiftJis = QStringLiteral("text/plain;charset=Shift_JIS");

// Clicks the text box, ready to type into it: where the program reaches the
// input method through kwin, once kwin has switched it on for the box that
// took the focus; with fcitx5, once Mozc is on for the box (a new input
// context may start with it off: then it is switched on, as Ctrl+Space
// does).
bool FocusTextBox(WaylandSession& wayland) {
  if (!wayland.Click(kTextBox) ||
      !WaitUntil([&] { return wayland.CompositorInputMethodReady(); }, 5000)) {
    return false;
  }
  if (kMethod != InputMethod::Fcitx5) return true;
  return WaitUntil(
      [&] {
        if (wayland.Run({QStringLiteral("fcitx5-remote")}).trimmed() == "2") return true;
        wayland.Run({QStringLiteral("fcitx5-remote"), QStringLiteral("-o")});
        return false;
      },
      5000);
}

}  // namespace

// Japanese typed through Mozc on a Wayland desktop, with no input method
// module chosen (QT_IM_MODULE unset, as IBus leaves it on GNOME and as KDE
// leaves it for kwin's own input method) and with the module chosen: what
// the box shows at a click on ＧＯ goes out, confirmed or not, in both forms
// as a Wayland program reads them.
class WaylandJapaneseTest : public QObject {
  Q_OBJECT

 private slots:
  void WhatTheBoxShowsGoesOut_data() {
    QTest::addColumn<QString>("module");  // QT_IM_MODULE; empty: unset
    QTest::addColumn<QString>("platform");
    const QString chosen =
        kMethod == InputMethod::IBus ? QStringLiteral("ibus") : QStringLiteral("fcitx");
    QTest::newRow("no module chosen") << QString() << QString();
    QTest::newRow(qPrintable(QStringLiteral("QT_IM_MODULE=") + chosen)) << chosen << QString();
    // On GNOME the program goes to X11: on Wayland too when it is told to.
    if (kCompositor == Compositor::kGnomeShell) {
      QTest::newRow("no module chosen, on Wayland") << QString() << QStringLiteral("wayland");
    }
  }

  void WhatTheBoxShowsGoesOut() {
    QFETCH(QString, module);
    QFETCH(QString, platform);
    WaylandSession wayland(kCompositor, 1, kMethod);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    if (module.isEmpty()) {
      wayland.environment().remove(QStringLiteral("QT_IM_MODULE"));
    } else {
      wayland.environment().insert(QStringLiteral("QT_IM_MODULE"), module);
    }
    QVERIFY2(wayland.StartProgram(platform), qPrintable(wayland.error()));
    const auto client_area = [&wayland] { return ClientArea(wayland.CaptureWindow(false)); };
    QVERIFY2(WaitUntilConverting(wayland), qPrintable(Describe(wayland)));

    // Confirmed: converted with Space, confirmed with Return.
    QVERIFY(FocusTextBox(wayland));
    QVERIFY(wayland.Type(QStringLiteral("nihongo")));
    QVERIFY(wayland.Keys({QStringLiteral("space"), QStringLiteral("Return")}));
    QVERIFY(WaitUntilDrawn(client_area));
    QVERIFY(wayland.Click(kGoButton));
    QVERIFY(wayland.ProgramCopied());
    QTRY_COMPARE_WITH_TIMEOUT(wayland.Paste(kUtf8), Gradient(QStringLiteral("日本語")), 5000);
    QCOMPARE(wayland.Paste(kShiftJis), Gradient({"\x93\xFA", "\x96\x7B", "\x8C\xEA"}));

    // Kana still being typed when ＧＯ is clicked.
    QVERIFY(FocusTextBox(wayland));
    QVERIFY(wayland.Type(QStringLiteral("sakura")));
    QVERIFY(WaitUntilDrawn(client_area));
    QVERIFY(wayland.Click(kGoButton));
    QVERIFY(wayland.ProgramCopied());
    QTRY_COMPARE_WITH_TIMEOUT(wayland.Paste(kUtf8), Gradient(QStringLiteral("さくら")), 5000);
    QCOMPARE(wayland.Paste(kShiftJis), Gradient({"\x82\xB3", "\x82\xAD", "\x82\xE7"}));
  }

 private:
  // The program joins the input method a moment after its window shows.
  // Until it has, typed letters arrive as they are; then "a" and Return give
  // あ, which ＧＯ copies once the box shows it (and empties the box for the
  // test).
  static bool WaitUntilConverting(WaylandSession& wayland) {
    const QByteArray kana = Gradient(QStringLiteral("あ"));
    const QByteArray letter = Gradient(QStringLiteral("a"));
    return WaitUntil(
        [&] {
          if (!FocusTextBox(wayland) || !wayland.Type(QStringLiteral("a")) ||
              !wayland.Keys({QStringLiteral("Return")}) ||
              !WaitUntilDrawn([&] { return ClientArea(wayland.CaptureWindow(false)); }) ||
              !wayland.Click(kGoButton) || !wayland.ProgramCopied()) {
            return false;
          }
          QByteArray copied;
          WaitUntil(
              [&] {
                copied = wayland.Paste(kUtf8);
                return copied == kana || copied == letter;
              },
              2000, 50);
          return copied == kana;
        },
        15000, 200);
  }

  static QString Describe(WaylandSession& wayland) {
    const QString state = wayland.ProgramRunning()
                              ? QStringLiteral("runs")
                              : QStringLiteral("ended with ") + HowItEnded(*wayland.program());
    return QStringLiteral("typed romaji never became kana; the program %1, having written: %2")
        .arg(state, wayland.ProgramMessages().join(u'\n'));
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::WaylandJapaneseTest)
#include "wayland_japanese_test.moc"
