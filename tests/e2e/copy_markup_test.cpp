#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "go_command.h"
#include "how_it_ended.h"
#include "markup_lines.h"
#include "processes.h"
#include "x_session.h"

namespace velunari::e2e {
namespace {

constexpr ColorValue kRed = 0x000000FF;
constexpr ColorValue kBlue = 0x00FF0000;

// The core's markup of these texts (one a line), as the clipboard carries
// it in one of its encodings.
QByteArray CoreMarkup(const std::vector<GoInputs>& texts, Encoding encoding) {
  std::vector<std::shared_ptr<const MarkupSource>> lines;
  for (const GoInputs& inputs : texts) lines.push_back(GoMarkup(inputs));
  const MarkupLines markup(std::move(lines));
  QByteArray bytes(static_cast<qsizetype>(markup.Size(encoding)), '\0');
  markup.Write(encoding, bytes.data());
  return bytes;
}

const QStringList kTargets{"MULTIPLE",
                           "SAVE_TARGETS",
                           "STRING",
                           "TARGETS",
                           "TEXT",
                           "TIMESTAMP",
                           "UTF8_STRING",
                           "text/plain",
                           "text/plain;charset=Shift_JIS",
                           "text/plain;charset=utf-8"};

QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

// The program's command line, its path first, as the process serving the
// clipboard shows it.
QStringList Command(const QStringList& arguments) {
  return QStringList{QStringLiteral(VELUNARI_BINARY)} + arguments;
}

// Runs `velunari --copy …` to its return: true when it returned within a
// few seconds with status 0.
bool Copied(XSession& x, const QStringList& arguments, const QByteArray& input = {}) {
  std::unique_ptr<QProcess> copy = x.Launch(QStringLiteral(VELUNARI_BINARY), arguments);
  copy->write(input);
  copy->closeWriteChannel();
  return copy->waitForFinished(10000) && copy->exitStatus() == QProcess::NormalExit &&
         copy->exitCode() == 0;
}

void AnotherProgramCopies(XSession& x) {
  x.Run({QStringLiteral("xclip"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
         QStringLiteral("-i"), QStringLiteral("/dev/null")});
}

// The processes serving a copy, running or ended: the test's children named
// velunari, adopted as the commands that made the copies returned (see
// initTestCase).
QList<pid_t> ServingProcesses() {
  QList<pid_t> found;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // "PID (NAME) STATE PARENT …"
    const QByteArray line = stat.readAll();
    const qsizetype name_start = line.indexOf('(') + 1;
    const qsizetype name_end = line.lastIndexOf(')');
    const QList<QByteArray> after = line.mid(name_end + 2).split(' ');
    if (line.mid(name_start, name_end - name_start) == "velunari" &&
        after.value(1).toLongLong() == ::getpid()) {
      found << static_cast<pid_t>(entry.toLongLong());
    }
  }
  return found;
}

// The process serving the copy the last command made; 0 when there is not
// exactly one.
pid_t Serving() {
  const QList<pid_t> serving = ServingProcesses();
  return serving.size() == 1 ? serving.first() : 0;
}

// How the serving process ended, given timeout_ms to do it: "status N",
// "signal N" or "still running".
QString HowItEnds(pid_t pid, int timeout_ms = 5000) {
  int status = 0;
  if (!QTest::qWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeout_ms)) {
    return QStringLiteral("still running");
  }
  return WIFEXITED(status) ? QStringLiteral("status %1").arg(WEXITSTATUS(status))
                           : QStringLiteral("signal %1").arg(WTERMSIG(status));
}

}  // namespace

// velunari --copy in a shell on X11: back at the prompt at once, the markup
// of the window's ＧＯ on the clipboard in every form the window offers, kept
// as the window keeps it after closing.
class CopyMarkupTest : public QObject {
  Q_OBJECT

 private slots:
  // The process a copy leaves serving the clipboard outlives the command
  // that started it; the test is then its parent, and sees how it ends.
  void initTestCase() { QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
  // Each test ends, by its PID, the process it left serving.
  void cleanup() {
    for (const pid_t pid : ServingProcesses()) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  void CopiesInEveryForm_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("shift_jis");
    const std::vector<GoInputs> heart{{u"日本😀", kRed, kBlue, true}};
    QTest::newRow("gradient with the heart")
        << QStringList{"--copy", "--start", "red", "--end", "blue", "--heart", "日本😀"}
        << QByteArray() << CoreMarkup(heart, Encoding::Utf8)
        << CoreMarkup(heart, Encoding::ShiftJis);
    // One markup a line, without a line feed after the last.
    const std::vector<GoInputs> lines{{u"一", kButtonFaceColor, kButtonFaceColor},
                                      {u"http://x/m二"},
                                      {u"http://x/3.gif", 0, 0, false, true}};
    QTest::newRow("lines of standard input")
        << QStringList{"--copy", "--picture"} << QByteArray("一\nhttp://x/m二\nhttp://x/3.gif\n")
        << CoreMarkup(lines, Encoding::Utf8) << CoreMarkup(lines, Encoding::ShiftJis);
    // A file from Windows: its byte order mark and carriage returns are
    // no characters.
    const std::vector<GoInputs> crlf{{u"一", kButtonFaceColor, kButtonFaceColor},
                                     {u"二", kButtonFaceColor, kButtonFaceColor}};
    QTest::newRow("CRLF lines after a byte order mark")
        << QStringList{"--copy"} << QByteArray("\xEF\xBB\xBF一\r\n二\r\n")
        << CoreMarkup(crlf, Encoding::Utf8) << CoreMarkup(crlf, Encoding::ShiftJis);
    // No input at all: an empty text, as xclip copies one.
    QTest::newRow("no input") << QStringList{"--copy"} << QByteArray() << QByteArray()
                              << QByteArray();
  }

  // Served by a process of its own until another program copies.
  void CopiesInEveryForm() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, shift_jis);
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY(Copied(x, arguments, input));
    QCOMPARE(x.Clipboard(), utf8);
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=utf-8")), utf8);
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")), shift_jis);
    QCOMPARE(Sorted(QString::fromUtf8(x.Clipboard(QStringLiteral("TARGETS")))
                        .split(u'\n', Qt::SkipEmptyParts)),
             kTargets);
    const pid_t pid = Serving();
    QVERIFY(pid != 0);
    QCOMPARE(ProcessesRunning(Command(arguments)), QList<qint64>{pid});

    AnotherProgramCopies(x);
    QCOMPARE(HowItEnds(pid), QStringLiteral("status 0"));
  }

  // Like the shell's clipboard tools: the command substitution returns (the
  // serving process keeps no output open), and the process is out of reach
  // of the terminal and its job control: a session of its own, hang-ups
  // ignored. A termination (logout) ends it.
  void ServesOutOfTheTerminalsReach() {
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    const QStringList arguments{"--copy", "端末"};
    std::unique_ptr<QProcess> shell = x.Launch(
        QStringLiteral("bash"),
        {QStringLiteral("-c"), QStringLiteral(R"(said=$("$0" --copy 端末); echo "[$said]")"),
         QStringLiteral(VELUNARI_BINARY)});
    QVERIFY(shell->waitForFinished(10000));
    QCOMPARE(shell->readAllStandardOutput(), QByteArray("[]\n"));
    const pid_t pid = Serving();
    QVERIFY(pid != 0);
    QCOMPARE(::getsid(pid), pid);
    QCOMPARE(::kill(pid, SIGHUP), 0);
    QCOMPARE(HowItEnds(pid, 500), QStringLiteral("still running"));
    const QByteArray markup =
        CoreMarkup({{u"端末", kButtonFaceColor, kButtonFaceColor}}, Encoding::Utf8);
    QCOMPARE(x.Clipboard(), markup);

    QCOMPARE(::kill(pid, SIGTERM), 0);
    QCOMPARE(HowItEnds(pid), QStringLiteral("status 0"));
  }

  void KeepsNoDescriptorOfItsCaller_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("then");
    // cat reads to the end of a pipe that the command has on descriptor 3
    // as well as on its output.
    QTest::newRow("a pipe on another descriptor")
        << QStringLiteral("記述子") << QStringLiteral(R"("$0" --copy "$2" 3>&1 | cat)")
        << QString();
    // A script that copies under a lock: the lock is free again once the
    // command has returned.
    QTest::newRow("a lock") << QStringLiteral("錠前")
                            << QStringLiteral(R"((flock 9; "$0" --copy "$2") 9>"$1")")
                            << QStringLiteral(R"(flock -n "$1" true)");
  }

  // What the command's caller had open is closed in the serving process, so
  // that a pipe ends and a lock is released as the command returns.
  void KeepsNoDescriptorOfItsCaller() {
    QFETCH(QString, text);
    QFETCH(QString, script);
    QFETCH(QString, then);
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList parameters{QStringLiteral(VELUNARI_BINARY),
                                 folder.filePath(QStringLiteral("lock")), text};
    std::unique_ptr<QProcess> shell =
        x.Launch(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), script} + parameters);
    const bool returned = shell->waitForFinished(10000);
    // The serving process runs on until cleanup: the shell returns only if
    // it does not wait for it.
    QVERIFY2(returned, "the command's caller waited for the process serving the copy");
    QCOMPARE(HowItEnded(*shell), QStringLiteral("status 0"));
    if (!then.isEmpty()) {
      QCOMPARE(QProcess::execute(QStringLiteral("sh"),
                                 QStringList{QStringLiteral("-c"), then} + parameters),
               0);
    }
    QVERIFY(Serving() != 0);
    QCOMPARE(
        x.Clipboard(),
        CoreMarkup({{text.toStdU16String(), kButtonFaceColor, kButtonFaceColor}}, Encoding::Utf8));
  }

  // A clipboard manager takes the markup as from a closing window, and the
  // process ends by itself.
  void ManagerTakesTheMarkup() {
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    std::unique_ptr<QProcess> manager =
        x.Launch(QStringLiteral(VELUNARI_CLIPBOARD_PEER), {QStringLiteral("manager")});
    QVERIFY(manager->waitForReadyRead(10000));
    QCOMPARE(manager->readLine(), QByteArray("ready\n"));
    const QStringList arguments{"--copy", "--heart", "管理"};
    QVERIFY(Copied(x, arguments));
    const pid_t pid = Serving();
    QVERIFY(pid != 0);
    QCOMPARE(HowItEnds(pid, 10000), QStringLiteral("status 0"));
    const GoInputs inputs{u"管理", kButtonFaceColor, kButtonFaceColor, true};
    QCOMPARE(x.Clipboard(), CoreMarkup({inputs}, Encoding::Utf8));
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")),
             CoreMarkup({inputs}, Encoding::ShiftJis));
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::CopyMarkupTest)
#include "copy_markup_test.moc"
