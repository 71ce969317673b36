#include <sys/prctl.h>

#include <QTest>

#include "control_points.h"
#include "how_it_ended.h"
#include "initial_gradient.h"
#include "processes.h"
#include "text_box_ink.h"
#include "wait_until.h"
#include "wayland_session.h"

namespace velunari::e2e {
namespace {

// Which desktop this test binary runs on (one binary for each).
constexpr Compositor kCompositor = VELUNARI_COMPOSITOR;
// Whether the program copies from the shell with no window where the
// compositor offers data control (built with VELUNARI_WAYLAND).
constexpr bool kWindowlessCopy = VELUNARI_WINDOWLESS_COPY;
// Whether it serves the clipboard on X11 with its own code, through which
// the copy from the shell on GNOME goes (XWayland).
constexpr bool kX11Clipboard = VELUNARI_X11_CLIPBOARD;

const QStringList kTypes{QStringLiteral("text/plain"), QStringLiteral("text/plain;charset=utf-8"),
                         QStringLiteral("text/plain;charset=Shift_JIS")};

// The types a Wayland reader is offered: an X11 program's targets, on GNOME
// Shell, all of them as mutter passes them on.
QStringList Types(bool on_x11) {
  if (!on_x11) return kTypes;
  return kTypes + QStringList{QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"),
                              QStringLiteral("TEXT"),        QStringLiteral("TARGETS"),
                              QStringLiteral("MULTIPLE"),    QStringLiteral("TIMESTAMP"),
                              QStringLiteral("SAVE_TARGETS")};
}

const QString kKeepsTheMarkup =
    QStringLiteral("velunari: the markup stays on the clipboard until something else is copied");

// A click on ＧＯ, and the program copies. mutter alone cannot be told where
// the pointer goes: there Tab goes through the heart box and both swatches to
// ＧＯ, and Space presses it. (Not on GNOME Shell: its IBus takes every key in
// the text box and hands it back later, and a quick Space can come before
// the Tabs have moved the focus.)
bool PressGo(WaylandSession& wayland) {
  const bool pressed =
      kCompositor == Compositor::kMutter
          ? wayland.Keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                          QStringLiteral("Tab"), QStringLiteral("space")})
          : wayland.Click(kGoButton);
  return pressed && wayland.ProgramCopied();
}

// Types into the text box, and where the compositor shows the window, waits
// until the box shows what was typed: the input method GNOME runs takes
// each key and hands it back later, and a click meanwhile would come first.
// A compositor's screenshots come slowly on a busy machine, hence the long
// wait, which ends as soon as the box is drawn. Empty, or why it failed.
QString TypeIntoBox(WaylandSession& wayland, const QString& text) {
  if (!wayland.Type(text)) return QStringLiteral("not typed: ") + wayland.LastFailure();
  if (wayland.CaptureWindow(false).isNull()) return {};
  const bool drawn =
      WaitUntilDrawn([&wayland] { return ClientArea(wayland.CaptureWindow(false)); }, 15000);
  return drawn ? QString() : QStringLiteral("the text box did not show the typed text");
}

// The program's state and what it wrote, for the message of a failure.
QString Describe(WaylandSession& wayland) {
  const QString state = wayland.ProgramRunning()
                            ? QStringLiteral("runs")
                            : QStringLiteral("ended with ") + HowItEnded(*wayland.program());
  return QStringLiteral("the program %1, having written: %2")
      .arg(state, wayland.ProgramMessages().join(u'\n'));
}

// Whether the program started from the shell has returned within
// timeout_ms (or before).
bool Returned(QProcess& program, int timeout_ms) {
  return program.state() == QProcess::NotRunning || program.waitForFinished(timeout_ms);
}

QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

}  // namespace

// The program on a Wayland desktop as the desktop starts it (natively; on
// GNOME Shell on X11, XWayland): known by its desktop entry, driven by
// keyboard, its clipboard read and taken by Wayland programs.
class WaylandDesktopTest : public QObject {
  Q_OBJECT

 private slots:
  // The window's process outlives the program the test started once it
  // serves the markup without its window: the test is then its parent, and
  // sees how it ends.
  void initTestCase() { QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }

  // Every Wayland reader gets the UTF-8 for plain text/plain too: on GNOME
  // Shell, where the window is an X11 one, mutter asks it for X11's STRING,
  // which X11 programs still get as Latin-1.
  void TypedTextGoesToTheClipboardInEveryEncoding_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QByteArray>("markup");
    QTest::addColumn<QByteArray>("shift_jis");
    // Shift_JIS of ASCII is the same bytes.
    const QByteArray ascii = "<FONT COLOR=#0F0000>a</FONT><FONT COLOR=#0F0000>b</FONT>";
    QTest::newRow("ASCII") << QStringLiteral("ab") << false << ascii << ascii;
    // Only wtype types beyond the US keys; elsewhere Japanese is pasted.
    QTest::newRow("kana") << QStringLiteral("aあ") << (kCompositor != Compositor::kSway)
                          << QByteArray("<FONT COLOR=#0F0000>a</FONT><FONT COLOR=#0F0000>あ</FONT>")
                          << QByteArray(
                                 "<FONT COLOR=#0F0000>a</FONT><FONT COLOR=#0F0000>\x82\xA0</FONT>");
  }
  void TypedTextGoesToTheClipboardInEveryEncoding() {
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(QByteArray, markup);
    QFETCH(QByteArray, shift_jis);
    WaylandSession wayland(kCompositor);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    QVERIFY2(wayland.StartProgram(), qPrintable(wayland.error()));
    // The compositor matches the window to org.velunari.Velunari.desktop.
    if (wayland.TellsAppId()) {
      QCOMPARE(wayland.Window().value(QStringLiteral("app_id")).toString(),
               QStringLiteral("org.velunari.Velunari"));
    }

    if (pasted) {
      QVERIFY2(wayland.PasteIntoTextBox(text), qPrintable(wayland.LastFailure()));
    } else {
      QCOMPARE(TypeIntoBox(wayland, text), QString());
    }
    QVERIFY2(PressGo(wayland), qPrintable(wayland.LastFailure()));
    QTRY_COMPARE_WITH_TIMEOUT(wayland.Paste(QStringLiteral("text/plain")), markup, 5000);
    QCOMPARE(wayland.Paste(QStringLiteral("text/plain;charset=utf-8")), markup);
    QCOMPARE(wayland.Paste(QStringLiteral("text/plain;charset=Shift_JIS")), shift_jis);
    QCOMPARE(Sorted(wayland.PasteTypes()), Sorted(Types(wayland.ProgramOnX11())));
    if (wayland.ProgramOnX11()) {
      QCOMPARE(wayland.Run({QStringLiteral("xclip"), QStringLiteral("-selection"),
                            QStringLiteral("clipboard"), QStringLiteral("-t"),
                            QStringLiteral("STRING"), QStringLiteral("-o")}),
               QString::fromUtf8(markup).toLatin1());
    }
  }

  // Wayland hands nothing over when a program ends: the window's process
  // stays, windowless, and serves every encoding until another program
  // copies, while the program started from the shell returns.
  void MarkupStaysOnTheClipboardAfterTheClose() {
    WaylandSession wayland(kCompositor);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    QVERIFY2(wayland.StartProgram(), qPrintable(wayland.error()));
    QCOMPARE(TypeIntoBox(wayland, QStringLiteral("ab")), QString());
    QVERIFY2(PressGo(wayland), qPrintable(wayland.LastFailure()));
    const QByteArray markup = "<FONT COLOR=#0F0000>a</FONT><FONT COLOR=#0F0000>b</FONT>";
    QTRY_COMPARE_WITH_TIMEOUT(wayland.Paste(QStringLiteral("text/plain")), markup, 5000);

    wayland.Close();
    QTRY_VERIFY2_WITH_TIMEOUT(wayland.ProgramMessages().join(u'\n') == kKeepsTheMarkup,
                              qPrintable(Describe(wayland)), 5000);
    QVERIFY2(Returned(*wayland.program(), 5000), "the program did not return at the close");
    QCOMPARE(HowItEnded(*wayland.program()), QStringLiteral("status 0"));
    QVERIFY2(wayland.ProgramRunning(), qPrintable(Describe(wayland)));
    if (wayland.TellsAppId()) QVERIFY(wayland.Window().isEmpty());
    for (const QString& type : kTypes) {
      const QByteArray pasted = wayland.Paste(type);
      QVERIFY2(pasted == markup,
               qPrintable(type + QStringLiteral(" read \"") + QString::fromUtf8(pasted) +
                          QStringLiteral("\"; ") + Describe(wayland)));
    }
    QCOMPARE(Sorted(wayland.PasteTypes()), Sorted(Types(wayland.ProgramOnX11())));
    QVERIFY2(wayland.ProgramRunning(), qPrintable(Describe(wayland)));

    wayland.Copy(QStringLiteral("something else"));
    QCOMPARE(HowItEnds(wayland.window_pid()), QStringLiteral("status 0"));
    QCOMPARE(wayland.ProgramMessages().join(u'\n'), kKeepsTheMarkup);
  }

  // velunari --copy in a shell: back at the prompt at once, the markup on
  // the clipboard in every form, served by a process of its own until
  // another program copies. On sway and kwin with no window at all (the
  // compositor's data control), on GNOME Shell through XWayland, on mutter
  // alone from a window that has the keyboard for a moment. Without the
  // data control code, sway
  // refuses the window's copy (it takes one only with the serial of an
  // input event, which Qt 6.4 does not keep for a window that was only
  // given the keyboard), and that is said.
  void CopyFromTheShell() {
    WaylandSession wayland(kCompositor);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    // The seat's keyboard comes with the first key (mutter, sway).
    QVERIFY(wayland.Keys({QStringLiteral("Shift_L")}));
    // The test's own number makes the command line its own: the serving
    // process is found by it.
    const QByteArray number = QByteArray::number(QCoreApplication::applicationPid());
    const QStringList command{QStringLiteral(VELUNARI_BINARY), QStringLiteral("--copy"),
                              QStringLiteral("コピー") + QString::fromLatin1(number)};
    std::unique_ptr<QProcess> copy = wayland.Launch(command.first(), command.mid(1));
    QVERIFY(copy->waitForFinished(10000));
    if (kCompositor == Compositor::kSway && !kWindowlessCopy) {
      QCOMPARE(HowItEnded(*copy), QStringLiteral("status 1"));
      QCOMPARE(copy->readAllStandardError(),
               "velunari: Could not copy to the clipboard. Please try again.\n");
      QVERIFY(ProcessesRunning(command).isEmpty());
      return;
    }
    QVERIFY2(HowItEnded(*copy) == QStringLiteral("status 0"),
             qPrintable(HowItEnded(*copy) + u' ' + copy->readAllStandardError()));
    QList<QByteArray> digits;
    for (const char digit : number) digits << QByteArray(1, digit);
    const QByteArray markup = Gradient(QList<QByteArray>{"コ", "ピ", "ー"} + digits);
    const QByteArray shift_jis =
        Gradient(QList<QByteArray>{"\x83\x52", "\x83\x73", "\x81\x5B"} + digits);
    QCOMPARE(wayland.Paste(QStringLiteral("text/plain")), markup);
    QCOMPARE(wayland.Paste(QStringLiteral("text/plain;charset=utf-8")), markup);
    QCOMPARE(wayland.Paste(QStringLiteral("text/plain;charset=Shift_JIS")), shift_jis);
    QCOMPARE(Sorted(wayland.PasteTypes()), Sorted(Types(kCompositor == Compositor::kGnomeShell)));
    QCOMPARE(ProcessesRunning(command).size(), 1);

    wayland.Copy(QStringLiteral("something else"));
    const bool ended = QTest::qWaitFor([&] { return ProcessesRunning(command).isEmpty(); }, 5000);
    EndProcessesRunning(command);
    QVERIFY2(ended, "another program's copy did not end the process serving the markup");
  }

  // A person goes on typing in another window while a script copies. No
  // window of the copy's takes the keyboard from them: on GNOME the copy
  // goes through XWayland, on sway and kwin through data control. Every key
  // reaches the window it was typed into, and the copy is made. The
  // person's window here is the program's own, on Wayland, whose protocol
  // log counts the keys it is sent.
  void CopyFromTheShellWhileTheUserTypes() {
    WaylandSession wayland(kCompositor, 1, std::nullopt, /*xwayland=*/true);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    QVERIFY2(wayland.StartProgram(QStringLiteral("wayland")), qPrintable(wayland.error()));
    // What the person copied last, in their window.
    QCOMPARE(TypeIntoBox(wayland, QStringLiteral("x")), QString());
    QVERIFY2(PressGo(wayland), qPrintable(wayland.LastFailure()));
    QTRY_COMPARE_WITH_TIMEOUT(wayland.Paste(QStringLiteral("text/plain")),
                              Gradient(QStringLiteral("x")), 5000);
    // From ＧＯ, which keeps the focus, back to the text box.
    QVERIFY2(wayland.Keys({QStringLiteral("Tab")}), qPrintable(wayland.LastFailure()));
    const int keys_before = wayland.KeysReached();
    const QByteArray number = QByteArray::number(QCoreApplication::applicationPid());
    const QStringList command{QStringLiteral(VELUNARI_BINARY), QStringLiteral("--copy"),
                              QStringLiteral("打鍵中") + QString::fromLatin1(number)};
    std::unique_ptr<QProcess> copy = wayland.Launch(command.first(), command.mid(1));
    // Twenty keys a second, as a quick typist types, until the copy has
    // returned and ten keys at least.
    QString typed;
    int strokes = 0;
    bool returned = false;
    while (!(returned = returned || copy->waitForFinished(50)) || typed.size() < 10) {
      QVERIFY2(typed.size() < 400, "the copy did not return");
      const QString digit = QString::number(typed.size() % 10);
      const std::optional<int> sent = wayland.TypeWherever(digit);
      QVERIFY2(sent, "the compositor took no keys");
      typed += digit;
      strokes += *sent;
    }
    const QString copied = HowItEnded(*copy) + u' ' + copy->readAllStandardError();
    // Without that code the copy takes a window with the keyboard for its
    // moment: sway always refuses it, mutter whenever the person's copy
    // had a later serial (Qt gives none); either way it says what became of
    // it, and keys typed in that moment go to that window.
    const QString refused =
        QStringLiteral("status 1 velunari: Could not copy to the clipboard. Please try again.\n");
    if (kCompositor == Compositor::kSway && !kWindowlessCopy) {
      QCOMPARE(copied, refused);
      return;
    }
    if (kCompositor == Compositor::kMutter && !kX11Clipboard) {
      QVERIFY2(copied == refused || copied == QStringLiteral("status 0 "), qPrintable(copied));
      EndProcessesRunning(command);
      return;
    }
    const bool reached =
        WaitUntil([&] { return wayland.KeysReached() >= keys_before + strokes; }, 10000);
    const int reached_count = wayland.KeysReached() - keys_before;
    const QByteArray pasted = wayland.Paste(QStringLiteral("text/plain"));
    const int servers = ProcessesRunning(command).size();
    EndProcessesRunning(command);
    QVERIFY2(reached, qPrintable(QStringLiteral("%1 of %2 key events reached the window")
                                     .arg(reached_count)
                                     .arg(strokes)));
    QCOMPARE(copied, QStringLiteral("status 0 "));
    QCOMPARE(pasted, Gradient(QStringLiteral("打鍵中") + QString::fromLatin1(number)));
    QCOMPARE(servers, 1);
    // And all that was typed is in the box.
    QVERIFY2(PressGo(wayland), qPrintable(wayland.LastFailure()));
    QTRY_COMPARE_WITH_TIMEOUT(wayland.Paste(QStringLiteral("text/plain")), Gradient(typed), 5000);
  }

  void CloseWithNothingCopiedEndsTheProgram() {
    WaylandSession wayland(kCompositor);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    QVERIFY2(wayland.StartProgram(), qPrintable(wayland.error()));
    wayland.Close();
    QVERIFY2(wayland.program()->waitForFinished(5000), "the close did not end the program");
    QCOMPARE(HowItEnded(*wayland.program()), QStringLiteral("status 0"));
    QCOMPARE(wayland.ProgramMessages().join(u'\n'), QString());
  }

  // Qt 6.4's Wayland plugin can deadlock as it takes its display down (see
  // main), under each of its names: every run ends, at the close when
  // nothing was copied and at another program's copy when the program kept
  // the markup. On GNOME Shell, as it starts there, on X11.
  void EveryRunEnds_data() {
    QTest::addColumn<QString>("platform");
    if (kCompositor == Compositor::kGnomeShell) {
      QTest::newRow("as GNOME starts it") << QString();
      return;
    }
    QTest::newRow("wayland") << QStringLiteral("wayland");
    QTest::newRow("wayland-egl") << QStringLiteral("wayland-egl");
  }

  void EveryRunEnds() {
    QFETCH(QString, platform);
    WaylandSession wayland(kCompositor);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    const QByteArray markup = "<FONT COLOR=#0F0000>x</FONT>";
    for (int run = 1; run <= 20; ++run) {
      QVERIFY2(wayland.StartProgram(platform), qPrintable(wayland.error()));
      const bool copied = run % 2 == 0;
      if (copied) {
        QCOMPARE(TypeIntoBox(wayland, QStringLiteral("x")), QString());
        QVERIFY2(PressGo(wayland), qPrintable(wayland.LastFailure()));
        QTRY_COMPARE_WITH_TIMEOUT(wayland.Paste(QStringLiteral("text/plain")), markup, 5000);
      }
      wayland.Close();
      const QString at = QStringLiteral("run %1 of 20: ").arg(run);
      if (copied) {
        QTRY_VERIFY2_WITH_TIMEOUT(wayland.ProgramMessages().join(u'\n') == kKeepsTheMarkup,
                                  qPrintable(at + Describe(wayland)), 5000);
        QVERIFY2(wayland.Paste(QStringLiteral("text/plain;charset=Shift_JIS")) == markup,
                 qPrintable(at + Describe(wayland)));
        wayland.Copy(QStringLiteral("run %1").arg(run));
      }
      QVERIFY2(Returned(*wayland.program(), 10000), qPrintable(at + "did not return"));
      QCOMPARE(at + HowItEnded(*wayland.program()) + u' ' + HowItEnds(wayland.window_pid(), 10000) +
                   u'\n' + wayland.ProgramMessages().join(u'\n'),
               at + QStringLiteral("status 0 ") +
                   (copied ? QStringLiteral("status 0\n") + kKeepsTheMarkup
                           : QStringLiteral("ended\n")));
    }
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::WaylandDesktopTest)
#include "wayland_desktop_test.moc"
