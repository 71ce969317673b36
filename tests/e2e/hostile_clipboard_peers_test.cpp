#include <signal.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTest>

#include "initial_gradient.h"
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
QByteArray Peer(XSession& x, const QStringList& arguments, int timeout_ms = 10000) {
  return x.Run(QStringList{QStringLiteral(VELUNARI_CLIPBOARD_PEER)} + arguments, {}, timeout_ms);
}

// What the peer's read prints for bytes read whole: their size and SHA-256.
QByteArray ReadWhole(const QByteArray& bytes) {
  return QByteArray::number(bytes.size()) + " " +
         QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "\n";
}

// Pastes a text of n "a" into the window and presses ＧＯ; true once the
// clipboard holds its markup, 28 bytes a character.
bool CopyAs(XSession& x, int n) {
  const QString text(n, u'a');
  x.PasteIntoTextBox(text);
  x.Click(kGoButton);
  return WaitUntil([&] { return x.Clipboard() == Gradient(text); }, 20000);
}

// Waits for the process's next line; true when it is that line.
bool SaysLine(QProcess& process, const QByteArray& line) {
  return QTest::qWaitFor([&] { return process.canReadLine(); }, 10000) &&
         process.readLine() == line;
}

// 17.08 MB of markup: more than one X request (16,777,184 bytes on Xvfb)
// holds, so every target goes in pieces.
constexpr int kInPieces = 610000;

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
             "ready\nserved\nlist VELUNARI_A VELUNARI_B\n" + kMarkup.toBase64() + "\n" +
                 kMarkup.toBase64() + "\n");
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

  // Every target TARGETS names is served inside MULTIPLE too, each with
  // what it carries alone: STRING and TEXT Latin-1, "?" for what Latin-1
  // lacks.
  void MultipleServesEveryOfferedTarget() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    x.PasteIntoTextBox(QStringLiteral("é字"));
    x.Click(kGoButton);
    const QByteArray utf8 = Gradient(QStringLiteral("é字"));
    QTRY_COMPARE_WITH_TIMEOUT(x.Clipboard(), utf8, 5000);
    const QByteArray latin1 = Gradient({"\xE9", "?"});
    QCOMPARE(x.Clipboard(QStringLiteral("STRING")), latin1);

    const QList<QByteArray> answer =
        Peer(x, {"multiple", "TIMESTAMP", "VELUNARI_A", "STRING", "VELUNARI_B", "TEXT",
                 "VELUNARI_C", "UTF8_STRING", "VELUNARI_D", "text/plain;charset=Shift_JIS",
                 "VELUNARI_E", "TARGETS", "VELUNARI_F"})
            .split('\n');
    QCOMPARE(answer.mid(0, 3),
             (QList<QByteArray>{"ready", "served",
                                "list VELUNARI_A VELUNARI_B VELUNARI_C VELUNARI_D VELUNARI_E "
                                "VELUNARI_F"}));
    QCOMPARE(QByteArray::fromBase64(answer.value(3)).size(), 4);  // a 32-bit time
    QCOMPARE(QByteArray::fromBase64(answer.value(4)), latin1);
    QCOMPARE(QByteArray::fromBase64(answer.value(5)), latin1);
    QCOMPARE(QByteArray::fromBase64(answer.value(6)), utf8);
    QCOMPARE(QByteArray::fromBase64(answer.value(7)), Gradient({"&#xE9;", "\x8E\x9A"}));
    QCOMPARE(QByteArray::fromBase64(answer.value(8)).size(), 10 * 4);  // TARGETS' ten atoms
  }

  // What was not written is None in the list, and only an atom list is a
  // list: a pair whose property is the list itself, a property that is no
  // atom, a list of integers.
  void MultipleReportsWhatItDidNotWrite() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(CopyAb(x));
    QCOMPARE(Peer(x, {"multiple", "UTF8_STRING", "VELUNARI_PEER_MULTIPLE", "UTF8_STRING",
                      "#99999999", "TARGETS", "VELUNARI_A", "SAVE_TARGETS", "VELUNARI_B"})
                 .split('\n')
                 .mid(0, 3),
             (QList<QByteArray>{"ready", "served", "list - - VELUNARI_A -"}));
    QCOMPARE(Peer(x, {"multiple", "--type", "INTEGER", "UTF8_STRING", "VELUNARI_A"}),
             QByteArray("ready\nrefused\n"));
    QCOMPARE(Peer(x, {"multiple", "--type", "ATOM", "UTF8_STRING", "VELUNARI_A"}),
             "ready\nserved\nlist VELUNARI_A\n" + kMarkup.toBase64() + "\n");
  }

  // One MULTIPLE request of 2,048 pairs, each for 15 MB of markup, costs one
  // copy of it: the rest are None, and another reader is answered at once
  // (Qt would write all 2,048 copies first, for some 15 s).
  void LongMultipleCostsOneCopyOfEachEncoding() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(CopyAs(x, 535000));
    QStringList pairs{QStringLiteral("multiple"), QStringLiteral("--flood")};
    for (int i = 0; i < 2048; ++i)
      pairs << QStringLiteral("UTF8_STRING") << QStringLiteral("F%1").arg(i);
    std::unique_ptr<QProcess> flood = x.Launch(QStringLiteral(VELUNARI_CLIPBOARD_PEER), pairs);
    QVERIFY(SaysLine(*flood, "ready\n"));
    QVERIFY(SaysLine(*flood, "asked\n"));
    QElapsedTimer answered;
    answered.start();
    QVERIFY(!x.Clipboard(QStringLiteral("TARGETS")).isEmpty());
    QVERIFY2(answered.elapsed() < 3000,
             qPrintable(QStringLiteral("TARGETS answered after %1 ms").arg(answered.elapsed())));
    QVERIFY(flood->waitForFinished(30000));
    QCOMPARE(flood->readAllStandardOutput(),
             "served\nlist F0" + QByteArray(" -").repeated(2047) + "\n");
  }

  // ICCCM: SAVE_TARGETS is asked of a clipboard manager, never of the owner;
  // the primary selection (the text box's) answers only what it offers.
  void NoEmptySuccesses() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(CopyAb(x));
    x.Click(kTextBox);
    x.TypeAscii(QStringLiteral("cd"));
    x.Key(QStringLiteral("ctrl+a"));
    QTRY_COMPARE_WITH_TIMEOUT(x.Run({QStringLiteral("xclip"), QStringLiteral("-selection"),
                                     QStringLiteral("primary"), QStringLiteral("-o")}),
                              QByteArray("cd"), 5000);
    for (const QString& selection : {QStringLiteral("clipboard"), QStringLiteral("primary")}) {
      for (const QString& target : {QStringLiteral("SAVE_TARGETS"), QStringLiteral("text/html"),
                                    QStringLiteral("VELUNARI_MADE_UP")}) {
        std::unique_ptr<QProcess> xclip =
            x.Launch(QStringLiteral("xclip"), {QStringLiteral("-selection"), selection,
                                               QStringLiteral("-t"), target, QStringLiteral("-o")});
        QVERIFY(xclip->waitForFinished(10000));
        QVERIFY2(xclip->exitCode() != 0, qPrintable(selection + QStringLiteral(": ") + target +
                                                    QStringLiteral(" answered")));
      }
    }
    QCOMPARE(x.Clipboard(), kMarkup);
  }

  // Transfers in pieces are told apart by window and property: one reader
  // may take two large targets at once, and a reader that comes to a window
  // id a cancelled paste used is not confused with it.
  void LargeTargetsReadAtOnceFromOneWindow() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(CopyAs(x, kInPieces));
    const QByteArray markup = Gradient(QString(kInPieces, u'a'));
    const QList<QByteArray> read =
        Peer(x, {"read", "UTF8_STRING", "text/plain;charset=Shift_JIS"}, 30000).split('\n');
    QCOMPARE(read.value(1) + "\n", ReadWhole(markup));
    QCOMPARE(read.value(2) + "\n", ReadWhole(markup));
  }

  // Which events a window sends is chosen per X connection: the text box's
  // primary selection goes in pieces through Qt's own code, the markup
  // through the program's, and the end of either transfer to a window must
  // not silence the other. Each order: one reader window takes both at
  // once, and the pieces of one selection wait until the other is whole.
  void PrimaryAndClipboardInPiecesToOneWindow() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(CopyAs(x, kInPieces));
    const QByteArray markup = Gradient(QString(kInPieces, u'a'));
    // More UTF-8 than one X request holds, pasted with the middle button
    // from xclip's primary selection, so that the clipboard keeps the
    // markup; then selected in the box, which makes it the program's.
    const QString selected(5700000, u'日');
    std::unique_ptr<QProcess> xclip =
        x.Launch(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("primary"),
                                           QStringLiteral("-i"), QStringLiteral("-quiet")});
    xclip->write(selected.toUtf8());
    while (xclip->bytesToWrite() > 0 && xclip->waitForBytesWritten(30000)) {
    }
    xclip->closeWriteChannel();
    const QStringList primary{QStringLiteral("xclip"), QStringLiteral("-selection"),
                              QStringLiteral("primary"), QStringLiteral("-o")};
    QVERIFY(WaitUntil([&] { return x.Run(primary, {}, 30000) == selected.toUtf8(); }, 30000));
    x.Run({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"),
           x.main_window(), QString::number(kTextBox.x()), QString::number(kTextBox.y()),
           QStringLiteral("click"), QStringLiteral("2")});
    x.Key(QStringLiteral("ctrl+a"));
    // xclip ends once the selection is no longer its own.
    QVERIFY(xclip->waitForFinished(60000));
    QCOMPARE(x.Run(primary, {}, 30000), selected.toUtf8());
    QCOMPARE(x.Clipboard(), markup);
    for (const char* first : {"PRIMARY", "CLIPBOARD"}) {
      const QList<QByteArray> read =
          Peer(x, {"read", "--first", first, "PRIMARY:UTF8_STRING", "CLIPBOARD:UTF8_STRING"}, 60000)
              .split('\n');
      QCOMPARE(read.value(1) + "\n", ReadWhole(selected.toUtf8()));
      QCOMPARE(read.value(2) + "\n", ReadWhole(markup));
    }
  }

  // Each answer's type names the encoding it is in (ICCCM): TEXT, which
  // names none, is answered as STRING, the Latin-1 it carries.
  void EachTargetIsAnsweredInTheTypeOfItsEncoding() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(CopyAb(x));
    const QList<QByteArray> read =
        Peer(x, {"read", "--types", "TEXT", "STRING", "UTF8_STRING", "text/plain"}).split('\n');
    const QByteArray whole = ReadWhole(kMarkup).chopped(1);
    QCOMPARE(read.mid(1, 4), (QList<QByteArray>{whole + " STRING", whole + " STRING",
                                                whole + " UTF8_STRING", whole + " text/plain"}));
  }

  void ReaderOnTheWindowOfACancelledPasteGetsAll() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(CopyAs(x, kInPieces));
    const QByteArray markup = Gradient(QString(kInPieces, u'a'));
    const QByteArray cut = Peer(x, {"read", "--cut", "UTF8_STRING"});
    QVERIFY(cut.startsWith("window "));
    // The server gives the next client the same ids once the cut one has
    // gone. The reader waits between its pieces, past the time in which a
    // transfer to the cut one would have been given up.
    QTest::qWait(500);
    const QList<QByteArray> read =
        Peer(x, {"read", "--sleep-after-first", "4800", "UTF8_STRING"}, 30000).split('\n');
    QVERIFY2(read.value(0) + "\n" == cut, "the reader did not get the cut one's window id");
    QCOMPARE(read.value(1) + "\n", ReadWhole(markup));
  }

  // A program that keeps taking the clipboard, or takes it back as soon as
  // another has it, and never answers: the copy is a failed one, said at
  // once, and the text stays in the box for another try. The program learns
  // whether the clipboard is its own without asking the thief, which would
  // never answer.
  void ClipboardTakenBackAtOnceIsAFailedCopy_data() {
    QTest::addColumn<QString>("thief_mode");
    QTest::newRow("keeps taking it") << QStringLiteral("steal");
    QTest::newRow("takes it back") << QStringLiteral("take-back");
  }

  void ClipboardTakenBackAtOnceIsAFailedCopy() {
    QFETCH(QString, thief_mode);
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    std::unique_ptr<QProcess> thief =
        x.Launch(QStringLiteral(VELUNARI_CLIPBOARD_PEER), {thief_mode});
    QVERIFY(thief->waitForReadyRead(10000));
    QCOMPARE(thief->readLine(), QByteArray("ready\n"));
    for (int attempt = 0; attempt < 3; ++attempt) {
      x.Click(kTextBox);
      x.TypeAscii(QStringLiteral("ab"));
      QTRY_VERIFY_WITH_TIMEOUT(!InkBounds(x.Capture(), kTextBoxInside).isEmpty(), 5000);
      x.Click(kGoButton);
      QVERIFY2(x.WaitForWindows(QStringLiteral("^Velunari$"), 2, 5000),
               "no message that the copy failed");
      QVERIFY(!InkBounds(x.Capture(), kTextBoxInside).isEmpty());  // the text stays
      QStringList windows = x.VisibleWindows(QStringLiteral("^Velunari$"));
      windows.removeAll(x.main_window());
      x.MovePointerInto(windows.value(0));
      x.Key(QStringLiteral("Return"));
      QVERIFY(x.WaitForWindows(QStringLiteral("^Velunari$"), 1));
      x.Click(kTextBox);
      x.Key(QStringLiteral("ctrl+a BackSpace"));
    }
    QCOMPARE(thief->readAllStandardOutput(), QByteArray());
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::HostileClipboardPeersTest)
#include "hostile_clipboard_peers_test.moc"
