#include <signal.h>

#include <QTest>

#include "x_session.h"

namespace velunari::e2e {

// A clipboard manager keeps the markup when the program ends: by its close
// box, or by a signal from the session (logout, Ctrl+C, a closed terminal).
class MarkupOutlivesTheWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void SignalHandsTheMarkupToTheManager_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
  }

  void SignalHandsTheMarkupToTheManager() {
    QFETCH(int, signal);
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    std::unique_ptr<QProcess> manager =
        x.Launch(QStringLiteral(VELUNARI_CLIPBOARD_PEER), {QStringLiteral("manager")});
    QVERIFY(manager->waitForReadyRead(10000));
    QCOMPARE(manager->readLine(), QByteArray("ready\n"));
    QVERIFY2(x.StartProgram(QStringLiteral(VELUNARI_BINARY), {}, QStringLiteral("^Velunari$")),
             qPrintable(x.error()));

    x.PasteIntoTextBox(QStringLiteral("残る"));
    x.Click(kGoButton);
    const QByteArray markup = "<FONT COLOR=#0F0000>残</FONT><FONT COLOR=#0F0000>る</FONT>";
    QTRY_COMPARE_WITH_TIMEOUT(x.Clipboard(), markup, 5000);

    QCOMPARE(::kill(static_cast<pid_t>(x.program_pid()), signal), 0);
    QVERIFY(x.program()->waitForFinished(10000));
    QCOMPARE(x.program()->exitStatus(), QProcess::NormalExit);
    QCOMPARE(x.program()->exitCode(), 0);
    QCOMPARE(x.Clipboard(), markup);
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")),
             QByteArray("<FONT COLOR=#0F0000>\x8E\x63</FONT><FONT COLOR=#0F0000>\x82\xE9</FONT>"));
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::MarkupOutlivesTheWindowTest)
#include "markup_outlives_the_window_test.moc"
