#include "session_signals.h"

#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <csignal>

namespace velunari {

// The session's signals as the event loop sees them, and what the handler
// leaves behind in the code it interrupted.
class SessionSignalsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test starts as the program does, with the default actions.
  void init() { std::signal(SIGHUP, SIG_DFL); }

  // A closing terminal sends two hang-ups: the window is closed once.
  void HangUpsCloseTheWindowOnce() {
    SessionSignals signals_;
    QSignalSpy hang_up(&signals_, &SessionSignals::HangUp);
    std::raise(SIGHUP);
    std::raise(SIGHUP);
    QTRY_COMPARE(hang_up.count(), 1);
    std::raise(SIGHUP);
    QTest::qWait(50);
    QCOMPARE(hang_up.count(), 1);
  }

  // The interrupted code finds errno as it left it, also when the handler's
  // write fails because nobody has read the earlier signals yet.
  void HandlerKeepsErrno() {
    SessionSignals signals_;
    for (int i = 0; i < 100000; ++i) {
      errno = EDOM;
      std::raise(SIGHUP);
      if (errno != EDOM) QFAIL(qPrintable(QStringLiteral("errno changed at signal %1").arg(i)));
    }
  }

  // Started with a signal ignored (nohup, a script's background job), the
  // program leaves it ignored.
  void IgnoredSignalsStayIgnored() {
    std::signal(SIGHUP, SIG_IGN);
    {
      SessionSignals signals_;
      struct sigaction current {};
      sigaction(SIGHUP, nullptr, &current);
      QVERIFY(current.sa_handler == SIG_IGN);
    }
  }
};

}  // namespace velunari

QTEST_GUILESS_MAIN(velunari::SessionSignalsTest)
#include "session_signals_test.moc"
