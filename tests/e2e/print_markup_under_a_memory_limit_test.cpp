// velunari --print under an address-space limit (ulimit -v), given a line
// of 20,000,000 characters between two short ones: the long line is
// written whole, or said to find no memory and leaves an empty line in its
// place, and the short lines are always written in theirs; never an abort,
// never a line cut short.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace velunari::e2e {
namespace {

constexpr qsizetype kLongLine = 20'000'000;
// The markup of one "x" in a fresh window's colours, and of the short lines.
const QByteArray kX = "<FONT COLOR=#0F0000>x</FONT>";
const QByteArray kA = "<FONT COLOR=#0F0000>a</FONT>\n";
const QByteArray kB = "<FONT COLOR=#0F0000>b</FONT>\n";
const QByteArray kNoMemory = "velunari: line 2: Not enough memory for the markup.\n";

// Whether the file holds exactly the short lines' markup around the long
// line's, or with `long_line` false, around an empty line; read a piece at
// a time.
bool HoldsTheMarkup(const QString& path, bool long_line, QString& why) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    why = file.errorString();
    return false;
  }
  const qint64 expected = kA.size() + (long_line ? kLongLine * kX.size() : 0) + 1 + kB.size();
  if (file.size() != expected) {
    why = QStringLiteral("%1 bytes of markup, not %2").arg(file.size()).arg(expected);
    return false;
  }
  if (file.read(kA.size()) != kA) {
    why = QStringLiteral("the first line is not its markup");
    return false;
  }
  if (long_line) {
    const QByteArray piece = kX.repeated(100'000);
    for (qsizetype done = 0; done < kLongLine; done += 100'000) {
      if (file.read(piece.size()) != piece) {
        why = QStringLiteral("the long line differs after %1 characters").arg(done);
        return false;
      }
    }
  }
  if (file.read(1) != "\n") {
    why = QStringLiteral("the long line does not end with a line feed");
    return false;
  }
  if (file.read(kB.size()) != kB) {
    why = QStringLiteral("the last line is not its markup");
    return false;
  }
  return true;
}

}  // namespace

class PrintMarkupUnderAMemoryLimitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(input_folder_.isValid());
    QFile input(input_folder_.filePath(QStringLiteral("input.txt")));
    QVERIFY(input.open(QIODevice::WriteOnly));
    QVERIFY(input.write("a\n" + QByteArray(kLongLine, 'x') + "\nb\n") == kLongLine + 5);
  }

  // The program itself takes about 51 MiB of address space here (Qt's core
  // and ICU's data among it) and each thread 8 MiB for its stack; the long
  // line 152 MiB more: a block of input of 32 MiB, 40 MiB of UTF-16 and
  // 80 MiB for where its characters end; its pieces' buffers 0.5 MiB each.
  void LongLineWholeOrSaid_data() {
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<bool>("written");
    const auto row = [](const char* name, const QStringList& limits, bool written) {
      QTest::newRow(name) << limits << written;
    };
    // Room for the line and a thread for each processor (at most 16).
    row("room for everything", {QStringLiteral("--as=1073741824")}, true);
    // 150 MiB: the line is read whole, but there is no room for its
    // characters.
    row("no room for the line", {QStringLiteral("--as=157286400")}, false);
    // 70 MiB: the block of input cannot grow to hold the line, which is
    // passed over as it is read.
    row("no room to read the line", {QStringLiteral("--as=73400320")}, false);
    // With a stack limit of 512 MiB each thread's stack takes that much of
    // the address space: 400 MiB leave room for the line and no thread,
    // 800 MiB for the line and one thread. The markup is made on the
    // program's own thread, or on the one thread there is.
    row("no room for a thread's stack",
        {QStringLiteral("--stack=536870912"), QStringLiteral("--as=419430400")}, true);
    row("room for one thread's stack",
        {QStringLiteral("--stack=536870912"), QStringLiteral("--as=838860800")}, true);
  }

  void LongLineWholeOrSaid() {
    QFETCH(QStringList, limits);
    QFETCH(bool, written);
    QTemporaryDir output_folder;
    QVERIFY(output_folder.isValid());
    const QString output = output_folder.filePath(QStringLiteral("markup.html"));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
      environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    program.setProcessEnvironment(environment);
    program.setStandardInputFile(input_folder_.filePath(QStringLiteral("input.txt")));
    program.setStandardOutputFile(output);
    program.start(QStringLiteral("prlimit"),
                  limits + QStringList{QStringLiteral(VELUNARI_BINARY), QStringLiteral("--print")});
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.readAllStandardError(), written ? QByteArray() : kNoMemory);
    QString why;
    QVERIFY2(HoldsTheMarkup(output, written, why), qPrintable(why));
    QCOMPARE(program.exitCode(), written ? 0 : 1);
  }

 private:
  QTemporaryDir input_folder_;
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::PrintMarkupUnderAMemoryLimitTest)
#include "print_markup_under_a_memory_limit_test.moc"
