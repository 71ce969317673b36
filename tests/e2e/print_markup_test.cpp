#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "color_value.h"
#include "go_command.h"
#include "own_locales.h"

namespace velunari::e2e {
namespace {

// The inputs of one text as the window would have them for ＧＯ.
struct Inputs {
  // The defaults stand for a window where nothing was chosen, so a row names just the fields that
  // its options change.
  std::u16string text;
  ColorValue start = kButtonFaceColor;
  ColorValue end = kButtonFaceColor;
  bool heart = false;
  bool picture = false;
};

// What the core's ＧＯ puts on the clipboard for these inputs, in one of its
// encodings, and a line feed: what --print writes for each text.
QByteArray CoreLine(const Inputs& inputs, Encoding encoding) {
  const std::shared_ptr<const MarkupSource> markup = GoMarkup({
      .text = inputs.text,
      .start_color = inputs.start,
      .end_color = inputs.end,
      .heart_ticked = inputs.heart,
      .picture_ticked = inputs.picture,
  });
  // The buffer is sized for the same encoding that Write then fills in; the size of one encoding
  // would not fit the other.
  QByteArray bytes(static_cast<qsizetype>(markup->Size(encoding)), '\0');
  markup->Write(encoding, bytes.data());
  return bytes + '\n';
}

QByteArray CoreLines(const std::vector<Inputs>& texts, Encoding encoding = Encoding::Utf8) {
  QByteArray lines;
  for (const Inputs& inputs : texts) lines += CoreLine(inputs, encoding);
  return lines;
}

// Red sits in the low byte and blue in the third, the reverse of #RRGGBB: #FF0000 on the command
// line has to come out as 0x000000FF.
constexpr ColorValue kRed = 0x000000FF;
constexpr ColorValue kBlue = 0x00FF0000;

const QByteArray kNoSeparator =
    "No link separator \"/m\": follow the address with /m and the text to show.\n";
const QByteArray kTryHelp = " Try 'velunari --help'.\n";
const QString kEnglish = QStringLiteral("C.UTF-8");
const QString kJapanese = QStringLiteral("ja_JP.UTF-8");
// A decimal comma, and letters of its own in the character class.
const QString kGerman = QStringLiteral("de_DE.UTF-8");

// The locales the program runs under, built for the test (see initTestCase).
OwnLocales* locales = nullptr;

// Where the output first differs from what was expected, by line, for
// outputs too long to show.
QString Difference(const QByteArray& out, const QByteArray& expected) {
  const auto [at, _] = std::mismatch(out.begin(), out.end(), expected.begin(), expected.end());
  const qsizetype offset = at - out.begin();
  return QStringLiteral(": %1 bytes of %2, the first difference on line %3")
      .arg(out.size())
      .arg(expected.size())
      .arg(out.left(offset).count('\n') + 1);
}

// The environment of the program: no display at all, and a platform that
// would fail if it were started; the user's locale.
QProcessEnvironment ProgramEnvironment(const QString& lang) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
    environment.remove(QString::fromLatin1(name));
  }
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("LANG"), lang);
  if (locales != nullptr) environment.insert(QStringLiteral("LOCPATH"), locales->path());
  return environment;
}

// The program in that environment, given `input` on standard input.
// Optionally with its standard output on `stdout_fd` instead of a pipe, or
// started through `command` (setpriv, prlimit), which then runs it. Its
// status as a shell gives it: 128 and the signal's number when a signal
// ended it.
struct Run {
  // Stays -1 when there is no proper result. The rows expect 0, 1 or 2, so such a run cannot pass
  // for one that worked.
  int status = -1;
  QByteArray out;
  QByteArray err;
};

Run RunProgram(const QStringList& arguments, const QByteArray& input, const QString& lang,
               int stdout_fd = -1, const QStringList& command = {}) {
  QProcess program;
  program.setProcessEnvironment(ProgramEnvironment(lang));
  if (stdout_fd >= 0) {
    program.setChildProcessModifier([stdout_fd] { ::dup2(stdout_fd, STDOUT_FILENO); });
  }
  const QStringList line = command + QStringList{QStringLiteral(VELUNARI_BINARY)} + arguments;
  program.start(line.first(), line.mid(1));
  if (stdout_fd >= 0) ::close(stdout_fd);
  program.write(input);
  program.closeWriteChannel();
  if (!program.waitForFinished(30000)) return {};
  const int status =
      program.exitStatus() == QProcess::NormalExit ? program.exitCode() : 128 + program.exitCode();
  return {status, program.readAllStandardOutput(), program.readAllStandardError()};
}

// The system's own words for errno `error` under the Japanese locale built
// for the test, as another program there says them (Python's strerror).
QByteArray SystemText(int error) {
  QProcess python;
  python.setProcessEnvironment(ProgramEnvironment(kJapanese));
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import locale, os, sys; locale.setlocale(locale.LC_ALL, ''); "
                               "sys.stdout.buffer.write(os.strerror(int(sys.argv[1])).encode())"),
                QString::number(error)});
  return python.waitForFinished(10000) ? python.readAllStandardOutput() : QByteArray("(none)");
}

// A descriptor to give the program as its standard output: a pipe whose
// reader has gone when `to` is empty, otherwise that file opened for
// writing.
int OutputTo(const QString& to) {
  if (!to.isEmpty()) return ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CLOEXEC);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
  ::close(ends[0]);
  return ends[1];
}

// What runs the program with at most `processes` processes and threads of
// its user: as the user nobody where the test runs as root, whom such a
// limit does not bind.
QStringList UnderAProcessLimit(int processes) {
  QStringList command;
  if (::geteuid() == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) return {};
    command << QStringLiteral("setpriv") << QStringLiteral("--reuid=%1").arg(nobody->pw_uid)
            << QStringLiteral("--regid=%1").arg(nobody->pw_gid) << QStringLiteral("--clear-groups");
  }
  command << QStringLiteral("prlimit") << QStringLiteral("--nproc=%1").arg(processes);
  // The sanitizers' leak check at exit needs a thread of its own, which the
  // limit refuses; the other tests check for leaks.
  if (qEnvironmentVariableIsSet("ASAN_OPTIONS")) {
    command << QStringLiteral("env")
            << QStringLiteral("ASAN_OPTIONS=%1:detect_leaks=0")
                   .arg(qEnvironmentVariable("ASAN_OPTIONS"));
  }
  return command;
}

// A row of a test that writes where writing fails: the program run with the
// row's arguments, output and command under `lang`, on enough lines to need
// several writes; its standard error and status as the row says.
void CheckWhatIsSaid(const QString& lang) {
  QFETCH(QStringList, arguments);
  QFETCH(QString, to);
  QFETCH(QStringList, command);
  QFETCH(int, status);
  QFETCH(QByteArray, err);
  QByteArray input;
  for (int line = 0; line < 100000; ++line) input += "日本語のテキスト\n";
  const Run run = RunProgram(arguments, input, lang, OutputTo(to), command);
  QCOMPARE(run.err, err);
  QCOMPARE(run.status, status);
}

}  // namespace

// velunari --print in a shell: for the same inputs, the very bytes the
// window's ＧＯ puts on the clipboard, one line a text, with no display; and
// what goes wrong said on standard error, with nothing half-written.
class PrintMarkupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    locales = new OwnLocales({kJapanese, kGerman});
    QVERIFY2(locales->ok(), qPrintable(locales->error()));
  }
  void cleanupTestCase() { delete locales; }

  void WritesTheMarkupOfGo_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("from_file");
    QTest::addColumn<QByteArray>("out");
    const auto row = [](const char* name, const QStringList& arguments, const QByteArray& out,
                        const QByteArray& input = {}, bool from_file = false) {
      QTest::newRow(name) << arguments << input << from_file << out;
    };
    // Spelled out once: the markup of a fresh window, heart and all.
    row("fresh window's colours", {"--print", "--heart", "日本"},
        "<FONT COLOR=#0F0000>日</FONT><FONT COLOR=#0F0000>本</FONT>"
        "<FONT FACE=\"Symbol\" color=#0F0000>♥</FONT>\n");
    row("arguments joined by spaces", {"--print", "日本", "語"}, CoreLines({{u"日本 語"}}));
    row("colour names", {"--print", "--start", "red", "--end=blue", "abcd"},
        CoreLines({{u"abcd", kRed, kBlue}}));
    row("colours as #RRGGBB, either case",
        {"--print", "--start=#FF0000", "--end", "#0000ff", "xyz"},
        CoreLines({{u"xyz", kRed, kBlue}}));
    row("heart", {"--print", "--heart", "--start", "red", "--end", "blue", "あいう"},
        CoreLines({{u"あいう", kRed, kBlue, true}}));
    row("empty text", {"--print", ""}, "\n");
    row("empty text with the heart", {"--print", "--heart", ""},
        CoreLines({{u"", kRed, kRed, true}}));
    row("options after the text and --", {"--print", "--", "-a", "--heart"},
        CoreLines({{u"-a --heart"}}));
    row("a text that begins with a dash, after --", {"--print", "--", "-5℃"},
        CoreLines({{u"-5℃"}}));
    row("link", {"--print", "--heart", "http://example.jp//mホーム"},
        CoreLines({{u"http://example.jp//mホーム"}}));
    row("picture", {"--print", "--picture", "http://example.jp/a.JPG"},
        CoreLines({{u"http://example.jp/a.JPG", kRed, kRed, false, true}}));
    // The window's picture box is gone for an address that ends otherwise.
    row("picture option on a link", {"--print", "--picture", "http://example.jp/a.png/m図"},
        CoreLines({{u"http://example.jp/a.png/m図"}}));
    row("picture option on gradient text", {"--print", "--picture", "a.gif"},
        CoreLines({{u"a.gif"}}));
    row("emoji and ZWJ sequences",
        {"--print", "--start", "red", "--end", "blue", "👍🏽👨‍👩‍👧🇯🇵é"},
        CoreLines({{u"👍🏽👨‍👩‍👧🇯🇵é", kRed, kBlue}}));
    row("Shift_JIS", {"--print", "--shift-jis", "--heart", "日本ｩ😀♥"},
        CoreLines({{u"日本ｩ😀♥", kButtonFaceColor, kButtonFaceColor, true}}, Encoding::ShiftJis));
    row("Shift_JIS of a link", {"--print", "--shift-jis", "http://x.jp//m表"},
        CoreLines({{u"http://x.jp//m表"}}, Encoding::ShiftJis));
    row("lines of standard input", {"--print", "--heart", "--start", "red"},
        CoreLines({{u"一行", kRed, kButtonFaceColor, true},
                   {u"", kRed, kButtonFaceColor, true},
                   {u"http://x/my"},
                   {u"最後 ", kRed, kButtonFaceColor, true}}),
        "一行\n\nhttp://x/my\n最後 ");
    row("picture option on standard input", {"--print", "--picture"},
        CoreLines({{u"http://x/1.gif", kRed, kRed, false, true}, {u"http://x/1.gif/m2"}}),
        "http://x/1.gif\nhttp://x/1.gif/m2\n");
    row("no input, no line", {"--print"}, "");
    // Files from Windows editors: the carriage return ends the line with
    // the line feed; one elsewhere is a character like any other.
    row("CRLF lines", {"--print", "--heart"},
        CoreLines({{u"ab", kButtonFaceColor, kButtonFaceColor, true},
                   {u"", kButtonFaceColor, kButtonFaceColor, true},
                   {u"c\rd", kButtonFaceColor, kButtonFaceColor, true},
                   {u"e\r", kButtonFaceColor, kButtonFaceColor, true}}),
        "ab\r\n\r\nc\rd\r\ne\r");
    // A UTF-8 byte order mark at the start of the input is no character;
    // one further on is.
    row("byte order mark at the start", {"--print", "--start", "red"},
        CoreLines({{u"あ", kRed}, {u"\uFEFFい", kRed}}), "\xEF\xBB\xBFあ\r\n\xEF\xBB\xBFい\r\n");
    row("byte order mark alone", {"--print"}, "", "\xEF\xBB\xBF");
    // Several batches of short lines on the threads at once, then a line
    // longer than a batch, written in pieces (the last one shorter), while
    // the batch read before it is still to be handed over: from a file,
    // which is read in large blocks without a pause, and through a pipe.
    // Every line differs from the others and every character of the long
    // one has a colour of its own, so a batch, a piece or a character out
    // of its place shows.
    {
      QByteArray input;
      std::vector<Inputs> texts;
      const auto add = [&](const std::u16string& text) {
        input += QString::fromStdU16String(text).toUtf8() + '\n';
        texts.push_back({text, kRed, kBlue});
      };
      for (int line = 1; line <= 20000; ++line) {
        add(u"日本語の行 " + QString::number(line).toStdU16String());
      }
      std::u16string long_line;
      for (int character = 0; character < 50001; ++character) {
        long_line += u"長い行"[character % 3];
      }
      add(long_line);
      add(u"最後");
      const QStringList arguments{"--print", "--start=red", "--end=blue"};
      row("short lines, a long one and a short one, from a file", arguments, CoreLines(texts),
          input, true);
      row("short lines, a long one and a short one, through a pipe", arguments, CoreLines(texts),
          input);
    }
  }

  // The same bytes under any locale: the markup's numbers and characters
  // are the program's own, whatever the locale says of them.
  void WritesTheMarkupOfGo() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(bool, from_file);
    QFETCH(QByteArray, out);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList command;
    if (from_file) {
      QFile file(folder.filePath(QStringLiteral("input.txt")));
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
      file.close();
      command =
          QStringList{"sh", "-c", R"(file=$1; shift; exec "$@" < "$file")", "sh", file.fileName()};
      input.clear();
    }
    for (const QString& lang : {kEnglish, kJapanese, kGerman}) {
      const Run run = RunProgram(arguments, input, lang, -1, command);
      QCOMPARE(run.err, QByteArray());
      QVERIFY2(run.out == out, qPrintable(lang + Difference(run.out, out)));
      QCOMPARE(run.status, 0);
    }
  }

  void SaysWhatGoesWrong_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    const QString english = QStringLiteral("C.UTF-8");
    const QString japanese = QStringLiteral("ja_JP.UTF-8");
    const auto row = [](const char* name, const QString& lang, const QStringList& arguments,
                        const QByteArray& input, int status, const QByteArray& out,
                        const QByteArray& err) {
      QTest::newRow(name) << lang << arguments << input << status << out << "velunari: " + err;
    };
    row("link without /m", english, {"--print", "http://example.jp/"}, {}, 1, {}, kNoSeparator);
    // A line that gives no markup leaves an empty line in its place.
    row("link without /m on line 2", english, {"--print"}, "a\nhttp://x\nb\n", 1,
        CoreLines({{u"a"}}) + "\n" + CoreLines({{u"b"}}), "line 2: " + kNoSeparator);
    row("CRLF lines, one without /m", english, {"--print"}, "a\r\nhttp://x/\r\nb\r\n", 1,
        CoreLines({{u"a"}}) + "\n" + CoreLines({{u"b"}}), "line 2: " + kNoSeparator);
    row("ja: link without /m, the window's message", japanese, {"--print"}, "http://x\n", 1, "\n",
        "1 行目: リンクの区切り「/m」が見つかりません。アドレスの後に「/m」を書き、続けて表示する"
        "文字を入力してください。\n");
    // Bytes are counted from 1 in their line, as people count.
    row("cut sequence on line 2", english, {"--print"}, "ab\n\xE3\x81\nc", 1,
        CoreLines({{u"ab"}}) + "\n" + CoreLines({{u"c"}}),
        "line 2: Not UTF-8: byte 1 is invalid.\n");
    row("encoded surrogate", english, {"--print"}, "日本\xED\xA0\x80", 1, "\n",
        "line 1: Not UTF-8: byte 7 is invalid.\n");
    row("overlong form", english, {"--print"}, "x\n/\xC0\xAF", 1, CoreLines({{u"x"}}) + "\n",
        "line 2: Not UTF-8: byte 2 is invalid.\n");
    // A byte order mark is not counted: it is no part of the line.
    row("after a byte order mark", english, {"--print"},
        "\xEF\xBB\xBF"
        "a\xFF\n",
        1, "\n", "line 1: Not UTF-8: byte 2 is invalid.\n");
    row("a byte order mark cut short", english, {"--print"}, "\xEF\xBB", 1, "\n",
        "line 1: Not UTF-8: byte 1 is invalid.\n");
    row("ja: invalid UTF-8", japanese, {"--print"}, "\x82\xA0", 1, "\n",
        "1 行目: UTF-8 ではありません（1 バイト目が不正です）。\n");
    row("colour of three digits", english, {"--print", "--start", "#F00", "x"}, {}, 2, {},
        "Invalid colour '#F00': give #RRGGBB or a colour name." + kTryHelp);
    row("unknown colour name", english, {"--print", "--end=reddish", "x"}, {}, 2, {},
        "Invalid colour 'reddish': give #RRGGBB or a colour name." + kTryHelp);
    row("transparent is no colour", english, {"--print", "--end", "transparent", "x"}, {}, 2, {},
        "Invalid colour 'transparent': give #RRGGBB or a colour name." + kTryHelp);
    row("colour without its value", english, {"--print", "--start"}, {}, 2, {},
        "Missing value after '--start'." + kTryHelp);
    // Named as typed; with --print, an unknown option may be meant as a
    // text: "--" before it makes it one.
    row("unknown option", english, {"--print", "--hart", "x"}, {}, 2, {},
        "Unknown option '--hart': to give it as text, put -- before it." + kTryHelp);
    row("a text that begins with a dash", english, {"-5℃", "--print"}, {}, 2, {},
        "Unknown option '-5℃': to give it as text, put -- before it." + kTryHelp);
    row("markup option for the window", english, {"-heart"}, {}, 2, {},
        "'-heart' goes with --print or --copy." + kTryHelp);
    row("--print and --copy", english, {"--print", "--copy", "x"}, {}, 2, {},
        "Give --print or --copy, not both." + kTryHelp);
    row("--shift-jis with --copy", english, {"--copy", "--shift-jis", "x"}, {}, 2, {},
        "'--shift-jis' goes with --print: --copy offers every form." + kTryHelp);
    row("ja: invalid colour", japanese, {"--print", "--start", "あか", "x"}, {}, 2, {},
        "'あか' は色として使えません。#RRGGBB か色の名前を指定してください。詳しくは 'velunari "
        "--help' を実行してください。\n");
    row("--copy with no display", english, {"--copy", "x"}, {}, 1, {},
        "no display found (DISPLAY is not set)\n");
    row("--copy of a link without /m", english, {"--copy"}, "x\nhttp://x\n", 1, {},
        "line 2: " + kNoSeparator);
  }

  void SaysWhatGoesWrong() {
    QFETCH(QString, lang);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const Run run = RunProgram(arguments, input, lang);
    // Qt may warn of its run-time folder before the display is looked for.
    QByteArray said;
    // The line feed at the end leaves an empty last piece after the split; it is skipped, or
    // `said` would end with one line feed too many.
    for (const QByteArray& line : run.err.split('\n')) {
      if (!line.isEmpty() && !line.startsWith("QStandardPaths: ")) said += line + '\n';
    }
    QCOMPARE(said, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, status);
  }

  // The shell passes the bytes as they are; they are counted in the
  // arguments joined by spaces.
  void RefusesAnArgumentThatIsNoUtf8() {
    QProcess shell;
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral(R"sh("$0" --print ok "$(printf 'a\377')")sh"),
                 QStringLiteral(VELUNARI_BINARY)});
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.readAllStandardError(), QByteArray("velunari: Not UTF-8: byte 5 is invalid.\n"));
    QCOMPARE(shell.readAllStandardOutput(), QByteArray());
    QCOMPARE(shell.exitCode(), 1);
  }

  // A reader that has gone (a closed pipe) ends the program by SIGPIPE at
  // the first write, quietly, as it ends cat; where the caller ignores
  // SIGPIPE, and on a full disk, the writing ends with status 1 and a
  // message.
  void WriteErrorsEndTheWriting_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    const QStringList lines{"--print"};
    const QStringList ignoring_sigpipe{"sh", "-c", "trap '' PIPE; exec \"$@\"", "sh"};
    const QByteArray broken = "velunari: Cannot write the markup: Broken pipe.\n";
    QTest::newRow("closed pipe") << lines << QString() << QStringList() << 128 + SIGPIPE
                                 << QByteArray();
    QTest::newRow("closed pipe, a text argument") << QStringList{"--print", "a", "b"} << QString()
                                                  << QStringList() << 128 + SIGPIPE << QByteArray();
    QTest::newRow("closed pipe, SIGPIPE ignored")
        << lines << QString() << ignoring_sigpipe << 1 << broken;
    QTest::newRow("full disk") << lines << QStringLiteral("/dev/full") << QStringList() << 1
                               << QByteArray(
                                      "velunari: Cannot write the markup: No space left on "
                                      "device.\n");
  }

  void WriteErrorsEndTheWriting() { CheckWhatIsSaid(kEnglish); }

  // A reader that stops early, as head does: the program ends as cat ends
  // there, with no message, and the shell sees SIGPIPE in its status (141),
  // as for cat.
  void ReaderThatStopsEarlyEndsItQuietly() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile lines(folder.filePath(QStringLiteral("lines.txt")));
    QVERIFY(lines.open(QIODevice::WriteOnly));
    for (int line = 0; line < 100000; ++line) lines.write("日本語のテキスト\n");
    lines.close();
    QProcess shell;
    shell.setProcessEnvironment(ProgramEnvironment(kEnglish));
    shell.start(QStringLiteral("bash"), {QStringLiteral("-c"),
                                         QStringLiteral(R"("$0" --print < "$1" | head -1; )"
                                                        R"(echo "status ${PIPESTATUS[0]}")"),
                                         QStringLiteral(VELUNARI_BINARY), lines.fileName()});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.readAllStandardError(), QByteArray());
    QCOMPARE(shell.readAllStandardOutput(), CoreLines({{u"日本語のテキスト"}}) + "status 141\n");
  }

  // The help and the version to a full disk fail as ls fails there: a
  // message and status 1.
  void HelpToAFullDiskFails_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("--help") << QStringLiteral("--help");
    QTest::newRow("--version") << QStringLiteral("--version");
  }

  void HelpToAFullDiskFails() {
    QFETCH(QString, option);
    const Run run = RunProgram({option}, {}, kEnglish, OutputTo(QStringLiteral("/dev/full")));
    QCOMPARE(run.err,
             QByteArray("velunari: Cannot write to standard output: No space left on device.\n"));
    QCOMPARE(run.status, 1);
  }

  // Under a Japanese locale every word is Japanese, the system's own texts
  // in the system's Japanese, as ls says them on the same machine; one the
  // system keeps in English (glibc's "Broken pipe") ends the line with no
  // Japanese full stop after it.
  void SaysItAllInJapanese_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    const QByteArray full = SystemText(ENOSPC);
    // The system's Japanese, as ls has it: no English left in it.
    QVERIFY2(std::none_of(full.begin(), full.end(),
                          [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }),
             full.constData());
    QTest::newRow("full disk") << QStringList{"--print"} << QStringLiteral("/dev/full")
                               << QStringList() << 1
                               << "velunari: マークアップを書き込めません: " + full + "\n";
    QTest::newRow("closed pipe, SIGPIPE ignored")
        << QStringList{"--print"} << QString()
        << QStringList{"sh", "-c", "trap '' PIPE; exec \"$@\"", "sh"} << 1
        << "velunari: マークアップを書き込めません: " + SystemText(EPIPE) + "\n";
    QTest::newRow("a folder as standard input")
        << QStringList{"--print"} << QStringLiteral("/dev/null")
        << QStringList{"sh", "-c", "exec \"$@\" < /", "sh"} << 1
        << "velunari: 標準入力を読み込めません: " + SystemText(EISDIR) + "\n";
    QTest::newRow("help to a full disk")
        << QStringList{"--help"} << QStringLiteral("/dev/full") << QStringList() << 1
        << "velunari: 標準出力に書き込めません: " + full + "\n";
    QTest::newRow("copy with no display")
        << QStringList{"--copy", "x"} << QStringLiteral("/dev/null") << QStringList() << 1
        << QByteArray("velunari: ディスプレイが見つかりません（DISPLAY が設定されていません）\n");
  }

  void SaysItAllInJapanese() { CheckWhatIsSaid(kJapanese); }

  // Where no thread can be started (a process limit), or fewer than the
  // machine has processors, the markup is made on those there are, or on
  // the program's own thread: the same bytes, in the same order.
  void WorksOnTheThreadsThereAre_data() {
    QTest::addColumn<int>("processes");
    QTest::newRow("no thread to be had") << 1;
    QTest::newRow("two threads at most") << 3;
  }

  void WorksOnTheThreadsThereAre() {
    QFETCH(int, processes);
    const QStringList command = UnderAProcessLimit(processes);
    QVERIFY2(!command.isEmpty(), "no user nobody to run the program as");
    const Run argument =
        RunProgram({QStringLiteral("--print"), QStringLiteral("日本")}, {}, kEnglish, -1, command);
    QCOMPARE(argument.err, QByteArray());
    QCOMPARE(argument.out, CoreLines({{u"日本"}}));
    QCOMPARE(argument.status, 0);

    // Batches of short lines, and a long gradient in pieces between them.
    QByteArray input;
    std::vector<Inputs> texts;
    const auto add = [&](const std::u16string& text) {
      input += QString::fromStdU16String(text).toUtf8() + '\n';
      texts.push_back({text, kRed, kBlue});
    };
    for (int line = 0; line < 10000; ++line)
      add(u"日本語のテキスト" + std::u16string(line % 7, u'ー'));
    add(std::u16string(100000, u'長'));
    for (int line = 0; line < 10000; ++line) add(u"短い行");
    const Run lines = RunProgram(
        {QStringLiteral("--print"), QStringLiteral("--start=red"), QStringLiteral("--end=blue")},
        input, kEnglish, -1, command);
    QCOMPARE(lines.err, QByteArray());
    QVERIFY(lines.out == CoreLines(texts));
    QCOMPARE(lines.status, 0);
  }

  // A program that writes a line to velunari --print and waits for its
  // markup gets it at once, before its input ends, as it would from cat;
  // so does a person typing at a terminal.
  void AnswersEachLineBeforeTheNext_data() {
    QTest::addColumn<QByteArrayList>("lines");
    QTest::newRow("short lines") << QByteArrayList{"一行目", "二行目"};
    // Longer than a batch: written in pieces.
    QTest::newRow("a long line, then a short one")
        << QByteArrayList{QString(50000, u'長').toUtf8(), "短い"};
  }

  void AnswersEachLineBeforeTheNext() {
    QFETCH(QByteArrayList, lines);
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment(QStringLiteral("C.UTF-8")));
    program.start(QStringLiteral(VELUNARI_BINARY), {QStringLiteral("--print")});
    QVERIFY(program.waitForStarted());
    for (const QByteArray& line : lines) {
      program.write(line + '\n');
      const QByteArray markup = CoreLines({{QString::fromUtf8(line).toStdU16String()}});
      QByteArray answer;
      const bool answered = QTest::qWaitFor(
          [&] {
            answer += program.readAllStandardOutput();
            return answer.size() >= markup.size() || program.state() != QProcess::Running;
          },
          10000);
      QVERIFY2(answered, qPrintable(QStringLiteral("%1 of %2 bytes of markup after 10 s")
                                        .arg(answer.size())
                                        .arg(markup.size())));
      QVERIFY(answer == markup);
    }
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.readAllStandardError(), QByteArray());
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::PrintMarkupTest)
#include "print_markup_test.moc"
