/*
 * Runs the built program as a child process and compares what it writes, byte for byte, with a
 * table of expected texts. Each row names locale variables, arguments, a status and the full
 * content of both output streams, one of which is expected empty; the test function gives the
 * child an environment with no display and only the row's locale. A separate test does need
 * displays: it starts two X servers and checks on which of them the window appears. The test
 * process itself opens no window, so its main is the one without a GUI.
 */
#include <QProcess>
#include <QTest>

#include "velunari_version.h"
#include "x_session.h"

namespace velunari::e2e {

// The command line as shells and desktops use it: the help and the version
// print and end with status 0 with no display at all, a mistake is one line
// and status 2, both in the user's language, and Qt's own options reach Qt.
class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // In English, and in Japanese where the locale for messages says so
  // (LANG, or LC_MESSAGES, LC_ALL and LANGUAGE before it).
  void PrintsAndExitsWithoutADisplay_data() {
    // The names and types here must match the QFETCH lines of the test function, and their order
    // the values that the two helpers below stream into a row.
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // Compared whole, spaces and line ends included, so a change to the program's help has to be
    // made here too.
    const QByteArray help =
        "Usage: velunari [OPTION]...\n"
        "       velunari --print|--copy [OPTION]... [TEXT]...\n"
        "Turns one line of text into HTML markup, a colour gradient, a link or a\n"
        "picture, and puts it on the clipboard. The window is in Japanese.\n"
        "With --print or --copy there is no window: the text is the arguments,\n"
        "joined by spaces, or else each line of standard input, and the colours\n"
        "are #0F0000, as in a fresh window's markup, unless given.\n"
        "\n"
        "  -h, --help      print this help and exit\n"
        "  -v, --version   print the version and exit\n"
        "  --print         write the markup to standard output, with no window\n"
        "  --copy          put the markup on the clipboard, with no window\n"
        "  --start COLOUR  the start colour: #RRGGBB or a name such as red\n"
        "  --end COLOUR    the end colour, likewise\n"
        "  --heart         close the gradient with a heart\n"
        "  --picture       an address ending in JPG or GIF gives a picture\n"
        "  --shift-jis     --print writes Shift_JIS (code page 932), not UTF-8\n"
        "\n"
        "Qt's own options work as in every Qt program, each value as the next\n"
        "argument: for example -platform xcb or -platform wayland, -display DISPLAY\n"
        "and -style NAME; velunari(1) lists them.\n";
    // The child writes its messages in the UTF-8 of ja_JP.UTF-8, and these bytes come from the
    // literal as it stands, so this source must stay in UTF-8.
    const QByteArray japanese_help =
        "使い方: velunari [オプション]...\n"
        "        velunari --print|--copy [オプション]... [文字列]...\n"
        "一行の文字列を、色のグラデーション、リンク、画像のいずれかの HTML\n"
        "マークアップに変換して、クリップボードにコピーします。\n"
        "--print か --copy を指定すると、ウィンドウは開きません。文字列は、引数を\n"
        "空白でつないだもの、引数がなければ標準入力の各行です。色を指定しなければ、\n"
        "ウィンドウの初期状態と同じく #0F0000 になります。\n"
        "\n"
        "  -h, --help     このヘルプを表示して終了します\n"
        "  -v, --version  バージョンを表示して終了します\n"
        "  --print        標準出力に出力します（ウィンドウは開きません）\n"
        "  --copy         クリップボードにコピーします（ウィンドウは開きません）\n"
        "  --start 色     開始色を #RRGGBB か red などの色の名前で指定します\n"
        "  --end 色       終了色を同じように指定します\n"
        "  --heart        文字列の最後にハートを付けます\n"
        "  --picture      JPG か GIF で終わるアドレスを画像にします\n"
        "  --shift-jis    --print の出力を UTF-8 ではなく Shift_JIS にします\n"
        "\n"
        "Qt のオプションも、ほかの Qt プログラムと同じように使えます。値は\n"
        "オプションの次の引数に指定します（例: -platform xcb、-platform wayland、\n"
        "-display ディスプレイ、-style スタイル）。一覧は velunari(1) にあります。\n";
    // The macro is a string literal that joins its neighbours when compiled, so a new version
    // number needs no change here.
    const QByteArray version = "velunari " VELUNARI_VERSION "\n";
    // The leading space separates this hint from the message before it on the same line; the
    // Japanese one follows a full-width stop and has none.
    const QByteArray try_help = " Try 'velunari --help'.\n";
    const QByteArray japanese_try_help = "詳しくは 'velunari --help' を実行してください。\n";
    const QStringList english{"LANG=C.UTF-8"};
    const QStringList japanese{"LANG=ja_JP.UTF-8"};

    // Printed, status 0; or refused: one line on standard error, status 2.
    const auto prints = [](const char* row, const QStringList& locale, const QStringList& arguments,
                           const QByteArray& out) {
      // Streamed in the order of the columns: locale, arguments, status, standard output, standard
      // error.
      QTest::newRow(row) << locale << arguments << 0 << out << QByteArray();
    };
    const auto refuses = [](const char* row, const QStringList& locale,
                            const QStringList& arguments, const QByteArray& err) {
      // The program's name is put in front here, so the rows give only the message after it.
      QTest::newRow(row) << locale << arguments << 2 << QByteArray() << "velunari: " + err;
    };

    prints("--help", english, {"--help"}, help);
    prints("-h", english, {"-h"}, help);
    // Help is expected although no platform is called bogus: the option has to be answered before
    // Qt tries to load one.
    prints("help before a Qt option", english, {"--help", "-platform", "bogus"}, help);
    prints("--version", english, {"--version"}, version);
    prints("-v", english, {"-v"}, version);
    // Named as typed.
    refuses("unknown option", english, {"--bogus"}, "Unknown option '--bogus'." + try_help);
    // The message names the option without its value: "--bogus=1" is reported as '--bogus'.
    refuses("unknown option with a value", english, {"--bogus=1"},
            "Unknown option '--bogus'." + try_help);
    // Short options are not taken apart: "-hv" is one unknown option, not -h followed by -v.
    refuses("short options run together", english, {"-hv"}, "Unknown option '-hv'." + try_help);
    refuses("an argument, where it takes none", english, {"notes.txt"},
            "Unexpected argument 'notes.txt'." + try_help);
    // After "--" even "-h" counts as an argument, so it is refused as one instead of printing the
    // help.
    refuses("an argument after --", english, {"--", "-h"}, "Unexpected argument '-h'." + try_help);
    refuses("Qt option without its value", english, {"-platform"},
            "Missing value after '-platform'." + try_help);
    // The hint repeats the value that was typed, here wayland; with nothing after "=", as in the
    // next row, it says VALUE instead.
    refuses("Qt option with its value after =", english, {"--platform=wayland"},
            "Qt takes the value of '--platform' as the next argument, as in '--platform "
            "wayland'." +
                try_help);
    refuses("Qt option with nothing after =", english, {"-display="},
            "Qt takes the value of '-display' as the next argument, as in '-display VALUE'." +
                try_help);
    // A known option with a value it does not take gets a message of its own, neither the version
    // nor "Unknown option".
    refuses("value given to --version", english, {"--version=2"},
            "Unexpected value after '--version'." + try_help);

    prints("ja: --help", japanese, {"--help"}, japanese_help);
    prints("ja: --version", japanese, {"-v"}, version);
    refuses("ja: unknown option", japanese, {"--bogus"},
            "'--bogus' は不明なオプションです。" + japanese_try_help);
    refuses("ja: an argument, where it takes none", japanese, {"notes.txt"},
            "余分な引数 'notes.txt' があります。" + japanese_try_help);
    refuses("ja: Qt option without its value", japanese, {"-display"},
            "'-display' には値が必要です。" + japanese_try_help);
    refuses("ja: Qt option with its value after =", japanese, {"-platform=xcb"},
            "'-platform' の値は '=' でつながず、次の引数に指定してください（例: -platform "
            "xcb）。" +
                japanese_try_help);
    refuses("ja: value given to --help", japanese, {"--help=all"},
            "'--help' に値は指定できません。" + japanese_try_help);

    // LC_ALL outranks LANG, so the help is English despite the Japanese LANG.
    prints("LC_ALL over a Japanese LANG", {"LANG=ja_JP.UTF-8", "LC_ALL=C.UTF-8"}, {"--help"}, help);
    prints("LC_MESSAGES in Japanese", {"LANG=C.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"}, {"--help"},
           japanese_help);
    // LANGUAGE picks the messages' language over LANG only while the locale is not plain C; the
    // next row has the same LANGUAGE under LANG=C and expects English.
    prints("LANGUAGE in Japanese", {"LANG=en_US.UTF-8", "LANGUAGE=ja"}, {"-h"}, japanese_help);
    prints("LANGUAGE under the C locale", {"LANG=C", "LANGUAGE=ja"}, {"-h"}, help);
  }

  void PrintsAndExitsWithoutADisplay() {
    QFETCH(QStringList, locale);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    // The rest of the caller's environment is kept. Only variables that could offer a display,
    // choose a platform or set the language are removed, so that the result does not depend on the
    // session the tests run in.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
      environment.remove(QString::fromLatin1(name));
    }
    // Comes after the removal, which would otherwise drop these again. The name is what stands
    // before the first "=", the value all that follows: "LC_ALL=C.UTF-8" gives LC_ALL and C.UTF-8.
    for (const QString& variable : locale) {
      environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELUNARI_BINARY), arguments);
    // A program that goes on to open a window or hangs fails here after ten seconds.
    QVERIFY(program.waitForFinished(10000));
    // An exit code means something only after a normal exit, so a crash is ruled out first. The
    // texts are compared before the code because the first mismatch ends the test, and the text
    // tells more than a number.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.readAllStandardOutput(), out);
    QCOMPARE(program.readAllStandardError(), err);
    QCOMPARE(program.exitCode(), status);
  }

  // -display takes the window to another X server than DISPLAY names; Qt
  // options with a value, after "=" and without one, pass together.
  void QtOptionsReachQt() {
    // Both servers must outlive the program, which is declared after them and so destroyed before
    // them.
    XSession named(false);
    QVERIFY2(named.ok(), qPrintable(named.error()));
    XSession other(false);
    QVERIFY2(other.ok(), qPrintable(other.error()));
    // Launched from the first session but pointed at the second. The style is joined with "=", a
    // form refused above for -platform and -display, and -reverse takes no value.
    std::unique_ptr<QProcess> program =
        named.Launch(QStringLiteral(VELUNARI_BINARY),
                     {QStringLiteral("-display"), other.display(), QStringLiteral("--style=fusion"),
                      QStringLiteral("-reverse")});
    // The order matters: that the first server shows no window proves something only once the
    // window is known to be up on the other. If it does not come, the failure carries what the
    // program wrote to standard error.
    QVERIFY2(other.WaitForWindows(QStringLiteral("^Velunari$"), 1, 30000),
             qPrintable(program->readAllStandardError()));
    QCOMPARE(named.VisibleWindows(QStringLiteral("^Velunari$")), QStringList());
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::CommandLineTest)
#include "command_line_test.moc"
