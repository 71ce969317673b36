#include <signal.h>

#include <QTest>

#include "ink.h"
#include "wait_until.h"
#include "x_session.h"

namespace velunari::e2e {
namespace {

const QByteArray kMarkup = "<FONT COLOR=#0F0000>a</FONT><FONT COLOR=#0F0000>b</FONT>";

// Inside the text box, where its text is drawn.
constexpr QRect kTextBoxInside = layout::kText1.adjusted(3, 3, -3, -3);

// Types "ab" and presses ＧＯ; true once the clipboard holds its markup.
bool CopyAb(XSession& x) {
  x.Click(kTextBox);
  x.TypeAscii(QStringLiteral("ab"));
  x.Click(kGoButton);
  return WaitUntil([&] { return x.Clipboard() == kMarkup; }, 5000);
}

// Runs the peer once with these arguments and gives what it printed.
QByteArray Peer(XSession& x, const QStringList& arguments) {
  return x.Run(QStringList{QStringLiteral(VELUNARI_CLIPBOARD_PEER)} + arguments);
}

}  // namespace

// Other X clients that misbehave while the program owns the clipboard: they
// must neither crash it nor freeze it.
class HostileClipboardPeersTest : public QObject {
  Q_OBJECT

 private slots:
  // Pairs of atoms are what a MULTIPLE request names; an odd count is
  // refused (Qt's own code would read past its buffer), a proper one served.
  void MalformedMultipleIsRefusedAndAProperOneServed() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(CopyAb(x));

    for (int attempt = 0; attempt < 10; ++attempt) {
      QCOMPARE(Peer(x, {QStringLiteral("multiple"), QStringLiteral("UTF8_STRING"),
                        QStringLiteral("VELUNARI_A"), QStringLiteral("UTF8_STRING")}),
               QByteArray("ready\nrefused\n"));
    }
    QVERIFY(!x.program()->waitForFinished(200));  // still running
    QCOMPARE(Peer(x, {QStringLiteral("multiple"), QStringLiteral("UTF8_STRING"),
                      QStringLiteral("VELUNARI_A"), QStringLiteral("text/plain;charset=Shift_JIS"),
                      QStringLiteral("VELUNARI_B")}),
             "ready\nserved\n" + kMarkup.toBase64() + "\n" + kMarkup.toBase64() + "\n");
    QCOMPARE(x.Clipboard(), kMarkup);
  }

  // A MULTIPLE list that its client changes right after asking is served
  // as it was read, or refused; Qt would read it a second time, unchecked.
  void MultipleListChangedWhileAskingIsServedAsRead() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(CopyAb(x));

    const QByteArray answered = Peer(x, {QStringLiteral("multiple-race"), QStringLiteral("300")});
    QVERIFY2(answered.startsWith("ready\nserved "), answered.constData());
    QVERIFY(!x.program()->waitForFinished(200));  // still running
    QCOMPARE(x.Clipboard(), kMarkup);
    // A heap it overran would show as it ends.
    QCOMPARE(::kill(static_cast<pid_t>(x.program_pid()), SIGTERM), 0);
    QVERIFY(x.program()->waitForFinished(10000));
    QCOMPARE(x.program()->exitStatus(), QProcess::NormalExit);
    QCOMPARE(x.program()->exitCode(), 0);
  }

  // Firefox and GTK readers ask for text/plain;charset=utf-8 first: it is
  // offered, with the markup's UTF-8 bytes. A target that is not offered is
  // refused, not answered with nothing.
  void OnlyOfferedTargetsAreAnswered() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    x.PasteIntoTextBox(QStringLiteral("字"));
    x.Click(kGoButton);
    const QByteArray markup = "<FONT COLOR=#0F0000>字</FONT>";
    QTRY_COMPARE_WITH_TIMEOUT(x.Clipboard(), markup, 5000);
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=utf-8")), markup);
    const QList<QByteArray> targets = x.Clipboard(QStringLiteral("TARGETS")).split('\n');
    QCOMPARE(targets.mid(0, 6),
             (QList<QByteArray>{"text/plain", "UTF8_STRING", "STRING", "TEXT",
                                "text/plain;charset=utf-8", "text/plain;charset=Shift_JIS"}));

    for (const QString& target : {QStringLiteral("VELUNARI_MADE_UP"), QStringLiteral("text/html"),
                                  QStringLiteral("image/png")}) {
      std::unique_ptr<QProcess> xclip = x.Launch(
          QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                    QStringLiteral("-t"), target, QStringLiteral("-o")});
      QVERIFY(xclip->waitForFinished(10000));
      QVERIFY2(xclip->exitCode() != 0, qPrintable(target + QStringLiteral(" was answered")));
      QCOMPARE(xclip->readAllStandardOutput(), QByteArray());
    }
    QCOMPARE(x.Clipboard(), markup);
  }

  // The program learns whether the clipboard is its own without asking the
  // program that holds it, which would never answer. Which of the two takes
  // the clipboard last is a race: either the warning shows at once and the
  // text stays, or the copy went through and the box is empty; never a wait
  // on the thief.
  void StolenClipboardIsNeverAskedForItsData() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    std::unique_ptr<QProcess> thief =
        x.Launch(QStringLiteral(VELUNARI_CLIPBOARD_PEER), {QStringLiteral("steal")});
    QVERIFY(thief->waitForReadyRead(10000));
    QCOMPARE(thief->readLine(), QByteArray("ready\n"));
    x.Click(kTextBox);
    x.TypeAscii(QStringLiteral("ab"));
    QTRY_VERIFY_WITH_TIMEOUT(!InkBounds(x.Capture(), kTextBoxInside).isEmpty(), 5000);
    x.Click(kGoButton);

    bool warned = false;
    QTRY_VERIFY_WITH_TIMEOUT(
        (warned = x.VisibleWindows(QStringLiteral("^Velunari$")).size() == 2) ||
            InkBounds(x.Capture(), kTextBoxInside).isEmpty(),
        5000);
    if (warned) {
      QStringList windows = x.VisibleWindows(QStringLiteral("^Velunari$"));
      windows.removeAll(x.main_window());
      x.MovePointerInto(windows.value(0));
      x.Key(QStringLiteral("Return"));
      QVERIFY(x.WaitForWindows(QStringLiteral("^Velunari$"), 1));
      QVERIFY(!InkBounds(x.Capture(), kTextBoxInside).isEmpty());  // the text stays
    }
    QCOMPARE(thief->readAllStandardOutput(), QByteArray());
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::HostileClipboardPeersTest)
#include "hostile_clipboard_peers_test.moc"
