#include <QProcess>
#include <QTest>

#include "velunari_version.h"
#include "x_session.h"

namespace velunari::e2e {

// The command line as shells and desktops use it: the help and the version
// print and end with status 0 with no display at all, a mistake is one line
// and status 2, and Qt's own options reach Qt.
class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void PrintsAndExitsWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    const QByteArray help =
        "Usage: velunari [OPTION]...\n"
        "Turns one line of text into HTML markup, a colour gradient, a link or a\n"
        "picture, and puts it on the clipboard. The window is in Japanese.\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "  -v, --version  print the version and exit\n"
        "\n"
        "Qt's own options work as in every Qt program, for example -platform xcb or\n"
        "-platform wayland, -display DISPLAY and -style NAME; velunari(1) lists them.\n";
    const QByteArray version = "velunari " VELUNARI_VERSION "\n";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << help << QByteArray();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << help << QByteArray();
    QTest::newRow("help before a Qt option")
        << QStringList{"--help", "-platform", "bogus"} << 0 << help << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QByteArray();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QByteArray();

    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 2 << QByteArray()
        << QByteArray("velunari: Unknown option 'bogus'. Try 'velunari --help'.\n");
    QTest::newRow("short options run together")
        << QStringList{"-hv"} << 2 << QByteArray()
        << QByteArray("velunari: Unknown option 'hv'. Try 'velunari --help'.\n");
    QTest::newRow("an argument, where it takes none")
        << QStringList{"notes.txt"} << 2 << QByteArray()
        << QByteArray("velunari: Unexpected argument 'notes.txt'. Try 'velunari --help'.\n");
    QTest::newRow("Qt option without its value")
        << QStringList{"-platform"} << 2 << QByteArray()
        << QByteArray("velunari: Missing value after '-platform'. Try 'velunari --help'.\n");
    QTest::newRow("Qt option with its value after =")
        << QStringList{"--platform=wayland"} << 2 << QByteArray()
        << QByteArray(
               "velunari: Qt takes the value of '--platform' as the next argument. Try 'velunari "
               "--help'.\n");
    QTest::newRow("value given to --version")
        << QStringList{"--version=2"} << 2 << QByteArray()
        << QByteArray("velunari: Unexpected value after '--version'. Try 'velunari --help'.\n");
  }

  void PrintsAndExitsWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"}) {
      environment.remove(QString::fromLatin1(name));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELUNARI_BINARY), arguments);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.readAllStandardOutput(), out);
    QCOMPARE(program.readAllStandardError(), err);
    QCOMPARE(program.exitCode(), status);
  }

  // -display takes the window to another X server than DISPLAY names; Qt
  // options with a value, after "=" and without one, pass together.
  void QtOptionsReachQt() {
    XSession named(false);
    QVERIFY2(named.ok(), qPrintable(named.error()));
    XSession other(false);
    QVERIFY2(other.ok(), qPrintable(other.error()));
    std::unique_ptr<QProcess> program =
        named.Launch(QStringLiteral(VELUNARI_BINARY),
                     {QStringLiteral("-display"), other.display(), QStringLiteral("--style=fusion"),
                      QStringLiteral("-reverse")});
    QVERIFY2(other.WaitForWindows(QStringLiteral("^Velunari$"), 1, 30000),
             qPrintable(program->readAllStandardError()));
    QCOMPARE(named.VisibleWindows(QStringLiteral("^Velunari$")), QStringList());
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::CommandLineTest)
#include "command_line_test.moc"
