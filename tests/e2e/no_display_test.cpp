#include <QDir>
#include <QProcess>
#include <QTest>

namespace velunari::e2e {

// Started where no display can be reached, the program says so in one line
// and ends with status 1, without Qt's abort.
class NoDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void SaysWhyAndExits_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("nothing set") << QStringList{}
                                 << QByteArray(
                                        "velunari: no display found (DISPLAY and "
                                        "WAYLAND_DISPLAY are not set)\n");
    QTest::newRow("no X server there")
        << QStringList{"DISPLAY=:197"}
        << QByteArray("velunari: no display found (no X server answers at DISPLAY=:197)\n");
    QTest::newRow("no compositor there")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=velunari-none",
                       "XDG_RUNTIME_DIR=" + QDir::tempPath()}
        << QByteArray(
               "velunari: no display found (no Wayland compositor answers at "
               "WAYLAND_DISPLAY=velunari-none)\n");
  }

  void SaysWhyAndExits() {
    QFETCH(QStringList, settings);
    QFETCH(QByteArray, said);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(QString::fromLatin1(name));
    }
    for (const QString& setting : settings) {
      environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELUNARI_BINARY), {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardError(), said);
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::NoDisplayTest)
#include "no_display_test.moc"
