#include <sys/prctl.h>

#include <QTest>

#include "control_points.h"
#include "how_it_ended.h"
#include "initial_gradient.h"
#include "processes.h"
#include "stalled_wayland_reader.h"
#include "text_box_ink.h"
#include "wayland_session.h"

namespace velunari::e2e {
namespace {

// Which desktop this test binary runs on (one binary for each that offers
// data control).
constexpr Compositor kCompositor = VELUNARI_COMPOSITOR;

// How soon a reader beside a stalled one must have the whole markup: well
// within the five seconds after which a stalled reader is dropped.
constexpr int kPromptMs = 2000;

// A text of kana, each three bytes of UTF-8 and one UTF-16 unit.
QString Kana(qsizetype characters) {
  QString text;
  text.reserve(characters);
  for (qsizetype i = 0; i < characters; ++i) text += QChar(static_cast<char16_t>(u'ぁ' + i % 80));
  return text;
}

// Pastes a text into the window's text box and presses ＧＯ; empty once the
// clipboard holds its markup, or why not.
QString CopyFromTheWindow(WaylandSession& wayland, const QString& text) {
  if (!wayland.PasteIntoTextBox(text)) return QStringLiteral("the paste was not taken");
  if (!wayland.Click(kGoButton)) return QStringLiteral("the click on GO was not taken");
  const QByteArray markup = Gradient(text);
  const bool copied =
      QTest::qWaitFor([&] { return wayland.Paste(QStringLiteral("text/plain")) == markup; }, 10000);
  return copied ? QString() : QStringLiteral("the clipboard did not get the markup");
}

const QString kKeepsTheMarkup =
    QStringLiteral("velunari: the markup stays on the clipboard until something else is copied");

QString Messages(WaylandSession& wayland) {
  return QStringLiteral("the program wrote: ") + wayland.ProgramMessages().join(u'\n');
}

}  // namespace

// ＧＯ in the window where the compositor offers data control (sway, kwin):
// the program serves the markup's readers itself, as velunari --copy does,
// each without waiting on the others, on a connection apart from the
// window's.
class WaylandWindowCopyTest : public QObject {
  Q_OBJECT

 private slots:
  // The window's process outlives the program the test started once it
  // serves the markup without its window: the test is then its parent, and
  // sees how it ends.
  void initTestCase() { QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }

  // A reader that stops reading (3 MB of markup, far more than its pipe
  // holds) holds up neither another reader nor the window, which still
  // takes typed text and copies it, and still ends on SIGTERM.
  void AReaderThatStopsReadingFreezesNothing() {
    WaylandSession wayland(kCompositor);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    QVERIFY2(wayland.StartProgram(), qPrintable(wayland.error()));
    const QString text = Kana(100000);
    QCOMPARE(CopyFromTheWindow(wayland, text), QString());

    StalledWaylandReader stalled(wayland, QStringLiteral("text/plain"));
    QVERIFY2(stalled.WaitUntilStalled(10000), "the first reader did not start reading");
    const QByteArray pasted = wayland.Paste(QStringLiteral("text/plain"), kPromptMs);
    const QByteArray markup = Gradient(text);
    QVERIFY2(pasted == markup,
             qPrintable(QStringLiteral("a second reader got %1 bytes of %2 within %3 ms")
                            .arg(pasted.size())
                            .arg(markup.size())
                            .arg(kPromptMs)));

    // The window, meanwhile, as a person goes on using it.
    QVERIFY(wayland.Click(kTextBox));
    QVERIFY(wayland.Type(QStringLiteral("ab")));
    QVERIFY2(WaitUntilDrawn([&] { return ClientArea(wayland.CaptureWindow(false)); }, 15000),
             "the text box did not show the typed text");
    QVERIFY(wayland.Click(kGoButton));
    QTRY_COMPARE_WITH_TIMEOUT(wayland.Paste(QStringLiteral("text/plain")),
                              Gradient(QStringLiteral("ab")), 5000);

    wayland.program()->terminate();
    QVERIFY2(wayland.program()->waitForFinished(5000),
             qPrintable(QStringLiteral("SIGTERM did not end the program; ") + Messages(wayland)));
    QCOMPARE(HowItEnded(*wayland.program()), QStringLiteral("status 0"));
  }

  // ＧＯ's markup (1.2 MB) pasted back into the window's own text box
  // arrives whole: ＧＯ then copies the markup of that markup.
  void TheMarkupPastesBackIntoTheTextBox() {
    WaylandSession wayland(kCompositor);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    QVERIFY2(wayland.StartProgram(), qPrintable(wayland.error()));
    const QString text = Kana(40000);
    QCOMPARE(CopyFromTheWindow(wayland, text), QString());

    QVERIFY(wayland.Click(kTextBox));
    QVERIFY(wayland.PressPaste());
    QVERIFY(wayland.Click(kGoButton));
    const QByteArray markup = Gradient(QString::fromUtf8(Gradient(text)));
    QByteArray pasted;
    const bool whole = QTest::qWaitFor(
        [&] {
          pasted = wayland.Paste(QStringLiteral("text/plain"));
          return pasted == markup;
        },
        10000);
    QVERIFY2(whole, qPrintable(QStringLiteral("ＧＯ copied %1 bytes rather than the %2 of the "
                                              "pasted markup's markup; ")
                                   .arg(pasted.size())
                                   .arg(markup.size()) +
                               Messages(wayland)));
  }

  // What the text box copies itself (Ctrl+C, through Qt's clipboard) after
  // ＧＯ is the program's to serve as well: it stays after the close until
  // another program copies.
  void ATextBoxCopyOutlivesTheWindowToo() {
    WaylandSession wayland(kCompositor);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    QVERIFY2(wayland.StartProgram(), qPrintable(wayland.error()));
    QCOMPARE(CopyFromTheWindow(wayland, QStringLiteral("ab")), QString());
    QVERIFY(wayland.Click(kTextBox));
    QVERIFY(wayland.Type(QStringLiteral("xy")));
    QVERIFY(wayland.Keys({QStringLiteral("Control_L+a"), QStringLiteral("Control_L+c")}));
    QTRY_COMPARE_WITH_TIMEOUT(wayland.Paste(QStringLiteral("text/plain")), QByteArray("xy"), 5000);

    wayland.Close();
    QTRY_VERIFY2_WITH_TIMEOUT(wayland.ProgramMessages().join(u'\n') == kKeepsTheMarkup,
                              qPrintable(Messages(wayland)), 5000);
    QCOMPARE(wayland.Paste(QStringLiteral("text/plain")), QByteArray("xy"));
    wayland.Copy(QStringLiteral("something else"));
    QCOMPARE(HowItEnds(wayland.window_pid()), QStringLiteral("status 0"));
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::WaylandWindowCopyTest)
#include "wayland_window_copy_test.moc"
