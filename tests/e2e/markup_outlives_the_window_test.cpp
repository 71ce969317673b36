#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdlib>
#include <optional>
#include <vector>

#include "how_it_ended.h"
#include "initial_gradient.h"
#include "processes.h"
#include "wait_until.h"
#include "x_session.h"

namespace velunari::e2e {
namespace {

const QString kTitle = QStringLiteral("^Velunari$");
const QByteArray kWaiting =
    "velunari: the markup stays on the clipboard until something else is copied\n";

const QString kText = QStringLiteral("残る");
const QByteArray kShiftJis = Gradient({"\x8E\x63", "\x82\xE9"});

// Types text into the window (by paste), presses ＧＯ and waits until the
// clipboard holds its markup.
bool Copy(XSession& x, const QString& text) {
  x.PasteIntoTextBox(text);
  x.Click(kGoButton);
  return WaitUntil([&] { return x.Clipboard() == Gradient(text); }, 10000);
}

// Closes the window by its close box (0), or sends the program a signal
// (negative: to the program and its window's process at once, as a logout
// or pkill sends it).
void CloseBy(XSession& x, int close_by) {
  if (close_by == 0) {
    x.CloseMainWindow();
  } else {
    ::kill(static_cast<pid_t>(x.program_pid()), std::abs(close_by));
    if (close_by < 0) ::kill(static_cast<pid_t>(x.window_pid()), -close_by);
  }
}

// The test's clipboard manager, in place before the program starts; nothing
// when it did not come up.
std::unique_ptr<QProcess> StartManager(XSession& x, const QStringList& options = {}) {
  std::unique_ptr<QProcess> manager =
      x.Launch(QStringLiteral(VELUNARI_CLIPBOARD_PEER), QStringList{"manager"} + options);
  if (!manager->waitForReadyRead(10000) || manager->readLine() != "ready\n") return nullptr;
  return manager;
}

// The test's clipboard manager (with options) and then the program; nothing
// when either did not come up (x.error() says why the program did not).
std::unique_ptr<QProcess> StartManagerAndProgram(XSession& x, const QStringList& options = {}) {
  std::unique_ptr<QProcess> manager = StartManager(x, options);
  if (manager == nullptr || !x.StartProgram(QStringLiteral(VELUNARI_BINARY), {}, kTitle)) {
    return nullptr;
  }
  return manager;
}

// Waits until the program has said that it keeps the markup; true when it
// said so exactly once.
bool SaysItWaits(QProcess& program, int timeout_ms = 5000) {
  QByteArray said;
  const QDeadlineTimer deadline(timeout_ms);
  while (!(said += program.readAllStandardError()).contains(kWaiting) && !deadline.hasExpired()) {
    QTest::qWait(20);  // the process's output arrives through the event loop
  }
  QTest::qWait(100);
  said += program.readAllStandardError();
  return said.count(kWaiting) == 1;
}

// Another program copies: xclip takes the clipboard.
void AnotherProgramCopies(XSession& x) {
  x.Run({QStringLiteral("xclip"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
         QStringLiteral("-i"), QStringLiteral("/dev/null")});
}

// The peer started with these arguments, once it has said its first line
// (which is `first`); nothing when it did not.
std::unique_ptr<QProcess> StartPeer(XSession& x, const QStringList& arguments,
                                    const QByteArray& first) {
  std::unique_ptr<QProcess> peer = x.Launch(QStringLiteral(VELUNARI_CLIPBOARD_PEER), arguments);
  const bool said = QTest::qWaitFor([&] { return peer->canReadLine(); }, 10000) &&
                    peer->readLine().startsWith(first);
  return said ? std::move(peer) : nullptr;
}

// Whether the program ends, by itself and with status 0, within timeout_ms.
// (It may have ended already, seen while the test waited for another
// process.)
bool EndsWell(QProcess& program, int timeout_ms) {
  return (program.state() == QProcess::NotRunning || program.waitForFinished(timeout_ms)) &&
         program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

// What a program that did not end well did, for a failure message.
QByteArray HowItStands(QProcess& program) {
  return (program.state() == QProcess::NotRunning ? HowItEnded(program)
                                                  : QStringLiteral("still running"))
      .toUtf8();
}

// The prompt comes back: the program the test started, as a shell starts
// it, returns with status 0 (its window's program, if it serves the markup
// on, goes on without it).
bool Returns(QProcess& program, int timeout_ms = 5000) { return EndsWell(program, timeout_ms); }

// How often the process's threads have been woken, in all.
qint64 Wakeups(qint64 pid) {
  qint64 wakeups = 0;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile status(tasks.filePath(task) + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.contains("ctxt_switches:"))
        wakeups += line.split('\t').last().trimmed().toLongLong();
    }
  }
  return wakeups;
}

// The wakeups once the process has settled: it may still be finishing the
// last request it served (each block in poll counts one). Nothing when it
// never settles.
std::optional<qint64> SettledWakeups(qint64 pid) {
  qint64 last = Wakeups(pid);
  for (int round = 0; round < 20; ++round) {
    QTest::qWait(300);
    const qint64 now = Wakeups(pid);
    if (now == last) return now;
    last = now;
  }
  return std::nullopt;
}

// Starts `program` with `arguments` in a pseudo-terminal of its own, whose
// session it leads, as a terminal starts its shell: the environment is
// DISPLAY for the test's X server, X11, a plain PATH, `settings`, and the
// user's HOME and the sanitizers' options. Returns the child's pid (-1 if
// it could not fork) and the terminal's descriptor in `terminal`.
pid_t StartInTerminal(const QString& display, std::vector<std::string> settings,
                      const char* program, std::vector<const char*> arguments, int* terminal) {
  settings.insert(settings.end(), {"DISPLAY=" + display.toStdString(), "QT_QPA_PLATFORM=xcb",
                                   "PATH=/usr/bin:/bin"});
  for (const char* name : {"HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = getenv(name)) settings.push_back(std::string(name) + "=" + value);
  }
  const pid_t pid = forkpty(terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::vector<char*> environment;
    for (std::string& setting : settings) environment.push_back(setting.data());
    environment.push_back(nullptr);
    arguments.push_back(nullptr);
    execve(program, const_cast<char* const*>(arguments.data()), environment.data());
    _exit(127);
  }
  return pid;
}

// The program in a terminal of its own (a pseudo-terminal whose session it
// leads), as a shell starts it in the foreground.
class InTerminal {
 public:
  explicit InTerminal(const QString& display)
      : pid_(StartInTerminal(display, {}, VELUNARI_BINARY, {VELUNARI_BINARY}, &terminal_)) {}
  ~InTerminal() {
    if (terminal_ >= 0) ::close(terminal_);
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }

  // The terminal's window closes: its shell passes a hang-up on to the
  // program, and the kernel hangs up the terminal, a few milliseconds apart.
  void Close() {
    kill(pid_, SIGHUP);
    ::close(terminal_);
    terminal_ = -1;
  }

  // The program's wait status once it has ended; nothing after timeout_ms.
  std::optional<int> Ended(int timeout_ms) {
    int status = 0;
    const bool ended =
        WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeout_ms);
    if (!ended) return std::nullopt;
    ended_ = true;
    return status;
  }

 private:
  int terminal_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
};

// An interactive bash in a terminal of its own (a pseudo-terminal), as a
// person has one: commands typed, what the terminal shows read back.
class ShellInTerminal {
 public:
  static constexpr const char* kPrompt = "[prompt] ";

  ShellInTerminal(const QString& display, const QString& lang)
      : pid_(StartInTerminal(display,
                             {"LANG=" + lang.toStdString(), std::string("PS1=") + kPrompt,
                              "TERM=dumb", "INPUTRC=/dev/null"},
                             "/bin/bash", {"bash", "--norc", "--noprofile", "-i"}, &terminal_)) {}
  ~ShellInTerminal() {
    if (terminal_ >= 0) ::close(terminal_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }
  void Type(const QByteArray& keys) {
    if (terminal_ >= 0) [[maybe_unused]]
      const ssize_t written = ::write(terminal_, keys.data(), keys.size());
  }
  // Waits until the terminal has shown `text` `count` times since it
  // started; false after timeout_ms.
  bool Shows(const QByteArray& text, int count = 1, int timeout_ms = 10000) {
    return WaitUntil(
        [&] {
          pollfd ready{terminal_, POLLIN, 0};
          while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
            char bytes[4096];
            const ssize_t got = ::read(terminal_, bytes, sizeof bytes);
            if (got <= 0) break;
            shown_.append(bytes, got);
          }
          return shown_.count(text) >= count;
        },
        timeout_ms);
  }
  QByteArray shown() const { return shown_; }
  // The terminal's window closes: the kernel hangs up the terminal, and
  // the shell passes the hang-up on to its commands.
  void Close() {
    ::close(terminal_);
    terminal_ = -1;
  }

 private:
  int terminal_ = -1;
  pid_t pid_ = -1;
  QByteArray shown_;
};

}  // namespace

// What GO copied stays on the clipboard after the window closes, as it does
// where the clipboard is the system's: a clipboard manager takes it, or the
// program stays, windowless, serving it until another program copies.
class MarkupOutlivesTheWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The window's process outlives the program the test started once it
  // serves the markup without its window; the test is then its parent, and
  // sees how it ends.
  void initTestCase() { QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }

  void WithoutAManagerTheProgramKeepsServing_data() {
    QTest::addColumn<int>("close_by");  // 0: the close box, else a signal
    QTest::addColumn<bool>("stderr_read");
    QTest::newRow("close box") << 0 << true;
    QTest::newRow("hang-up") << int{SIGHUP} << true;
    // Nobody reads its standard error any more (a closed pipe): saying that
    // it waits must not end it.
    QTest::newRow("close box, standard error gone") << 0 << false;
  }

  void WithoutAManagerTheProgramKeepsServing() {
    QFETCH(int, close_by);
    QFETCH(bool, stderr_read);
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(Copy(x, kText));
    if (!stderr_read) x.program()->closeReadChannel(QProcess::StandardError);
    CloseBy(x, close_by);
    QVERIFY(x.WaitForWindows(kTitle, 0));
    if (stderr_read) QVERIFY(SaysItWaits(*x.program()));

    // The program returns, as --copy does, while its window's process goes
    // on serving the markup, in a session of its own.
    QVERIFY2(Returns(*x.program()), HowItStands(*x.program()));
    const qint64 serving = x.window_pid();
    QCOMPARE(HowItEnds(serving, 300), QStringLiteral("still running"));
    QCOMPARE(::getsid(static_cast<pid_t>(serving)), serving);
    QCOMPARE(x.Clipboard(), Gradient(kText));
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")), kShiftJis);
    // Waiting, it is woken by nothing but requests: no polling.
    const std::optional<qint64> wakeups = SettledWakeups(serving);
    QVERIFY2(wakeups, "the waiting program never stays asleep for 300 ms");
    QTest::qWait(2000);
    QCOMPARE(Wakeups(serving), *wakeups);

    // Another hang-up changes nothing.
    QCOMPARE(::kill(static_cast<pid_t>(serving), SIGHUP), 0);
    QCOMPARE(HowItEnds(serving, 300), QStringLiteral("still running"));
    QCOMPARE(x.Clipboard(), Gradient(kText));

    // Another program copies: the process ends.
    AnotherProgramCopies(x);
    QCOMPARE(HowItEnds(serving), QStringLiteral("status 0"));
    QVERIFY(!x.program()->readAllStandardError().contains("velunari:"));
  }

  // A manager that will take the whole markup gets it, and the program ends:
  // by its close box, by a hang-up (which closes the window) or by a
  // termination signal.
  void ManagerTakesTheMarkup_data() {
    QTest::addColumn<int>("close_by");  // 0: the close box, else a signal
    QTest::newRow("close box") << 0;
    QTest::newRow("SIGHUP") << int{SIGHUP};
    QTest::newRow("SIGTERM") << int{SIGTERM};
    QTest::newRow("SIGINT") << int{SIGINT};
    // One termination, though the window's process gets it twice: from the
    // sender and passed on by the program.
    QTest::newRow("SIGTERM to both processes") << -int{SIGTERM};
  }

  void ManagerTakesTheMarkup() {
    QFETCH(int, close_by);
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    const std::unique_ptr<QProcess> manager = StartManagerAndProgram(x);
    QVERIFY2(manager != nullptr, qPrintable(x.error()));
    QVERIFY(Copy(x, kText));
    CloseBy(x, close_by);
    QVERIFY(x.program()->waitForFinished(10000));
    QCOMPARE(x.program()->exitStatus(), QProcess::NormalExit);
    QCOMPARE(x.program()->exitCode(), 0);
    QVERIFY(!x.program()->readAllStandardError().contains("velunari:"));
    QCOMPARE(x.Clipboard(), Gradient(kText));
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")), kShiftJis);
  }

  // A manager is handed what fits in one X request, as Qt hands over; a
  // larger markup stays with the program.
  void LargeMarkupIsHandedOverOnlyWhole_data() {
    QTest::addColumn<int>("characters");
    QTest::addColumn<bool>("handed_over");
    QTest::newRow("16.5 MB, under the limit") << 590000 << true;
    QTest::newRow("17.1 MB, over it") << 610000 << false;
  }

  void LargeMarkupIsHandedOverOnlyWhole() {
    QFETCH(int, characters);
    QFETCH(bool, handed_over);
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    const std::unique_ptr<QProcess> manager = StartManagerAndProgram(x);
    QVERIFY2(manager != nullptr, qPrintable(x.error()));
    const QString text(characters, u'a');
    QVERIFY(Copy(x, text));
    x.CloseMainWindow();
    QVERIFY2(Returns(*x.program(), 20000), HowItStands(*x.program()));
    if (!handed_over) QVERIFY(SaysItWaits(*x.program()));
    QCOMPARE(StillRunning(x.window_pid()), !handed_over);
    QCOMPARE(x.Clipboard(), Gradient(text));
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")), Gradient(text));
  }

  // Qt's own code would read past its buffer on a MULTIPLE request with an
  // odd number of atoms; one sent while the manager takes the markup is
  // refused like any other.
  void OddMultipleDuringTheHandOverIsRefused() {
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    const std::unique_ptr<QProcess> manager =
        StartManagerAndProgram(x, {QStringLiteral("odd-multiple")});
    QVERIFY2(manager != nullptr, qPrintable(x.error()));
    QVERIFY(Copy(x, kText));
    x.CloseMainWindow();
    QVERIFY(x.program()->waitForFinished(10000));
    QCOMPARE(x.program()->exitStatus(), QProcess::NormalExit);
    QCOMPARE(x.program()->exitCode(), 0);
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += manager->readAll()).endsWith('\n'), 5000);
    QCOMPARE(said, QByteArray("refused\n"));
    QCOMPARE(x.Clipboard(), Gradient(kText));
  }

  // A reader still taking the markup in pieces when another program copies
  // gets the rest: the program ends only once it has all of it.
  void ReaderInTheMiddleOfATransferGetsTheRest() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    const QString text(610000, u'a');  // 17.08 MB: more than one X request holds
    QVERIFY(Copy(x, text));
    x.CloseMainWindow();
    QVERIFY(SaysItWaits(*x.program()));
    QVERIFY2(Returns(*x.program()), HowItStands(*x.program()));
    const qint64 serving = x.window_pid();
    const std::unique_ptr<QProcess> reader = StartPeer(
        x, {QStringLiteral("read"), QStringLiteral("--pause"), QStringLiteral("UTF8_STRING")},
        "window ");
    QVERIFY(reader != nullptr);
    QVERIFY(QTest::qWaitFor([&] { return reader->canReadLine(); }, 10000));
    QCOMPARE(reader->readLine(), QByteArray("paused\n"));

    AnotherProgramCopies(x);
    QVERIFY2(HowItEnds(serving, 1000) == QStringLiteral("still running"),
             "ended with a reader half-way");
    reader->write("\n");
    QVERIFY(reader->waitForFinished(20000));
    const QByteArray markup = Gradient(text);
    QCOMPARE(reader->readAllStandardOutput(),
             QByteArray::number(markup.size()) + " " +
                 QCryptographicHash::hash(markup, QCryptographicHash::Sha256).toHex() + "\n");
    QCOMPARE(HowItEnds(serving), QStringLiteral("status 0"));
  }

  // A termination while a manager that never answers is asked to take the
  // markup ends the program once the hand-over has timed out (5 s).
  void TerminationDuringTheHandOverEndsTheProgram() {
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    const std::unique_ptr<QProcess> manager = StartManagerAndProgram(x, {QStringLiteral("silent")});
    QVERIFY2(manager != nullptr, qPrintable(x.error()));
    QVERIFY(Copy(x, kText));
    x.CloseMainWindow();
    QVERIFY(x.WaitForWindows(kTitle, 0));
    QCOMPARE(::kill(static_cast<pid_t>(x.program_pid()), SIGTERM), 0);
    QVERIFY2(EndsWell(*x.program(), 10000), HowItStands(*x.program()));
    QVERIFY(!x.program()->readAllStandardError().contains("velunari:"));
  }

  // A manager that answers for another selection or target has not taken
  // the markup: the program keeps serving it once the hand-over times out.
  void AnswerForSomethingElseIsNoHandOver() {
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    const std::unique_ptr<QProcess> manager =
        StartManagerAndProgram(x, {QStringLiteral("wrong-answer")});
    QVERIFY2(manager != nullptr, qPrintable(x.error()));
    QVERIFY(Copy(x, kText));
    x.CloseMainWindow();
    QVERIFY(SaysItWaits(*x.program(), 10000));
    QVERIFY2(Returns(*x.program()), HowItStands(*x.program()));
    QCOMPARE(x.Clipboard(), Gradient(kText));
    AnotherProgramCopies(x);
    QCOMPARE(HowItEnds(x.window_pid()), QStringLiteral("status 0"));
  }

  // A program that takes the clipboard with exactly the time stamp this one
  // took it with (which Qt takes for a message from before its own) ends
  // the waiting program all the same.
  void TakeoverAtTheSameTimeEndsTheWaitingProgram() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(Copy(x, kText));
    x.CloseMainWindow();
    QVERIFY(SaysItWaits(*x.program()));
    QVERIFY2(Returns(*x.program()), HowItStands(*x.program()));
    const std::unique_ptr<QProcess> taker =
        StartPeer(x, {QStringLiteral("take-at-owners-time")}, "taken");
    QVERIFY(taker != nullptr);
    QCOMPARE(HowItEnds(x.window_pid()), QStringLiteral("status 0"));
    QCOMPARE(taker->state(), QProcess::Running);
  }

  // Closing a terminal sends the program in it two hang-ups a few
  // milliseconds apart (one from the shell, one from the kernel); the second
  // must not end the program while it hands the markup over.
  void ClosedTerminalKeepsTheMarkup() {
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    const std::unique_ptr<QProcess> manager = StartManager(x);
    QVERIFY(manager != nullptr);
    for (int round = 1; round <= 20; ++round) {
      InTerminal terminal(x.display());
      QVERIFY(terminal.started());
      QVERIFY(x.AdoptWindow(kTitle));
      const QString text = QStringLiteral("残る%1").arg(round);
      QVERIFY(Copy(x, text));
      terminal.Close();
      const std::optional<int> status = terminal.Ended(10000);
      QVERIFY2(status.has_value(),
               qPrintable(QStringLiteral("round %1: still running").arg(round)));
      QVERIFY2(WIFEXITED(*status) && WEXITSTATUS(*status) == 0,
               qPrintable(QStringLiteral("round %1: wait status %2").arg(round).arg(*status)));
      QCOMPARE(x.Clipboard(), Gradient(text));
    }
  }

  // Started with nohup, hang-ups stay ignored: the window stays open.
  void NohupKeepsHangUpsIgnored() {
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY2(x.StartProgram(QStringLiteral("nohup"), {QStringLiteral(VELUNARI_BINARY)}, kTitle),
             qPrintable(x.error()));
    QCOMPARE(::kill(static_cast<pid_t>(x.program_pid()), SIGHUP), 0);
    // A copy made after the hang-up has been through the event loop, where
    // a hang-up that was not ignored would have closed the window first.
    QVERIFY(Copy(x, kText));
    QVERIFY(!x.program()->waitForFinished(500));
    QCOMPARE(x.VisibleWindows(kTitle).size(), 1);
  }

  // From a shell in a terminal: closing the window gives the prompt back at
  // once, while the window's process, out of the terminal's reach, serves
  // the markup until another program copies; so it does when the terminal
  // closes. Ctrl+C in the terminal ends the program and its window.
  void FromAShellInATerminal_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("close box") << QStringLiteral("close box") << QStringLiteral("C.UTF-8")
                               << kWaiting;
    QTest::newRow("close box, in Japanese")
        << QStringLiteral("close box") << QStringLiteral("ja_JP.UTF-8")
        << QByteArray(
               "velunari: ほかのものがコピーされるまで、マークアップはクリップボードに残ります\n");
    QTest::newRow("Ctrl+C") << QStringLiteral("Ctrl+C") << QStringLiteral("C.UTF-8")
                            << QByteArray();
    QTest::newRow("terminal closed")
        << QStringLiteral("hang-up") << QStringLiteral("C.UTF-8") << QByteArray();
  }

  void FromAShellInATerminal() {
    QFETCH(QString, how);
    QFETCH(QString, lang);
    QFETCH(QByteArray, said);
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    ShellInTerminal terminal(x.display(), lang);
    QVERIFY(terminal.started());
    QVERIFY2(terminal.Shows(ShellInTerminal::kPrompt), terminal.shown().constData());
    terminal.Type(QByteArray("'") + VELUNARI_BINARY + "'\n");
    QVERIFY(x.AdoptWindow(kTitle));
    const qint64 window =
        x.Run({QStringLiteral("xdotool"), QStringLiteral("getwindowpid"), x.main_window()})
            .trimmed()
            .toLongLong();
    QVERIFY(window > 0);
    QVERIFY(Copy(x, kText));

    if (how == "close box") x.CloseMainWindow();
    if (how == "Ctrl+C") terminal.Type("\x03");
    if (how == "hang-up") terminal.Close();
    QVERIFY(x.WaitForWindows(kTitle, 0));
    if (how != "hang-up") {
      // The prompt is back, and the command ended well.
      QVERIFY2(terminal.Shows(ShellInTerminal::kPrompt, 2, 5000), terminal.shown().constData());
      terminal.Type("echo \"status $?\"\n");
      QVERIFY2(terminal.Shows("status 0\r\n"), terminal.shown().constData());
      // The terminal writes each line feed as CR LF.
      QVERIFY2(QByteArray(terminal.shown()).replace("\r\n", "\n").contains(said),
               terminal.shown().constData());
    }
    if (how == "Ctrl+C") {
      QVERIFY(WaitUntil([&] { return !StillRunning(window); }, 5000));
      return;
    }
    QCOMPARE(HowItEnds(window, 300), QStringLiteral("still running"));
    QCOMPARE(::getsid(static_cast<pid_t>(window)), window);
    QCOMPARE(x.Clipboard(), Gradient(kText));
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")), kShiftJis);
    AnotherProgramCopies(x);
    QCOMPARE(HowItEnds(window), QStringLiteral("status 0"));
  }

  void NothingCopiedTheCloseEndsTheProgram() {
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    x.CloseMainWindow();
    QVERIFY(x.program()->waitForFinished(5000));
    QCOMPARE(x.program()->exitStatus(), QProcess::NormalExit);
    QCOMPARE(x.program()->exitCode(), 0);
    QCOMPARE(x.program()->readAllStandardError().contains("velunari:"), false);
  }

  void WaitingProgramEnds_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("SIGTERM") << QStringLiteral("SIGTERM");
    QTest::newRow("SIGINT") << QStringLiteral("SIGINT");
    QTest::newRow("started again, its GO") << QStringLiteral("again");
    QTest::newRow("X server gone") << QStringLiteral("logout");
  }

  void WaitingProgramEnds() {
    QFETCH(QString, how);
    XSession x;
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(Copy(x, kText));
    x.CloseMainWindow();
    QVERIFY(SaysItWaits(*x.program()));
    QVERIFY2(Returns(*x.program()), HowItStands(*x.program()));
    const auto pid = static_cast<pid_t>(x.window_pid());
    std::unique_ptr<QProcess> first = x.TakeProgram();
    if (how == "SIGTERM") QCOMPARE(::kill(pid, SIGTERM), 0);
    if (how == "SIGINT") QCOMPARE(::kill(pid, SIGINT), 0);
    if (how == "logout") x.StopServer();
    if (how == "again") {
      QVERIFY2(x.StartProgram(QStringLiteral(VELUNARI_BINARY), {}, kTitle), qPrintable(x.error()));
      QVERIFY(Copy(x, QStringLiteral("次")));
    }
    const QString ended = HowItEnds(pid, 10000);
    QVERIFY2(ended.startsWith(QStringLiteral("status ")), qPrintable(ended));  // not by a signal
    if (how != "logout") QCOMPARE(ended, QStringLiteral("status 0"));
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::MarkupOutlivesTheWindowTest)
#include "markup_outlives_the_window_test.moc"
