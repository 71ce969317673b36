#include <signal.h>
#include <unistd.h>

#include <QTest>
#include <memory>
#include <vector>

#include "go_command.h"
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

bool Ends(const QStringList& command, int timeout_ms = 5000) {
  return QTest::qWaitFor([&] { return ProcessesRunning(command).isEmpty(); }, timeout_ms);
}

}  // namespace

// velunari --copy in a shell on X11: back at the prompt at once, the markup
// of the window's ＧＯ on the clipboard in every form the window offers, kept
// as the window keeps it after closing.
class CopyMarkupTest : public QObject {
  Q_OBJECT

 private slots:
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
    const QStringList command = Command(arguments);
    QCOMPARE(ProcessesRunning(command).size(), 1);

    AnotherProgramCopies(x);
    const bool ended = Ends(command);
    EndProcessesRunning(command);
    QVERIFY2(ended, "another program's copy did not end the process serving the markup");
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
    const QList<qint64> serving = ProcessesRunning(Command(arguments));
    QCOMPARE(serving.size(), 1);
    const auto pid = static_cast<pid_t>(serving.first());
    QCOMPARE(::getsid(pid), pid);
    QCOMPARE(::kill(pid, SIGHUP), 0);
    QVERIFY(!Ends(Command(arguments), 500));
    const QByteArray markup =
        CoreMarkup({{u"端末", kButtonFaceColor, kButtonFaceColor}}, Encoding::Utf8);
    QCOMPARE(x.Clipboard(), markup);

    QCOMPARE(::kill(pid, SIGTERM), 0);
    const bool ended = Ends(Command(arguments));
    EndProcessesRunning(Command(arguments));
    QVERIFY2(ended, "SIGTERM did not end the process serving the markup");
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
    const bool ended = Ends(Command(arguments), 10000);
    EndProcessesRunning(Command(arguments));
    QVERIFY2(ended, "the process did not end after the hand-over");
    const GoInputs inputs{u"管理", kButtonFaceColor, kButtonFaceColor, true};
    QCOMPARE(x.Clipboard(), CoreMarkup({inputs}, Encoding::Utf8));
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")),
             CoreMarkup({inputs}, Encoding::ShiftJis));
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::CopyMarkupTest)
#include "copy_markup_test.moc"
