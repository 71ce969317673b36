#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "own_locales.h"
#include "x_session.h"

namespace velunari::e2e {

// Started where its platform cannot start, the program says why in its own
// words and ends with status 1, without Qt's abort: "no display found" only
// when no X server or Wayland compositor answers where the chosen platform
// looks, and otherwise Qt's own messages, which name the reason.
class NoDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  // The Japanese rows' locale, built for the test: under a locale the
  // machine lacks, Qt 6.8 warns that it falls back to C.UTF-8.
  void initTestCase() { QVERIFY2(locales_.ok(), qPrintable(locales_.error())); }

  void SaysWhyAndExits_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("settings");
    // DISPLAY names a live X server of the test's own.
    QTest::addColumn<bool>("live_x");
    QTest::addColumn<QByteArray>("said");

    QTest::newRow("nothing set") << QStringList{} << QStringList{} << false
                                 << QByteArray(
                                        "velunari: no display found (DISPLAY and "
                                        "WAYLAND_DISPLAY are not set)\n");
    QTest::newRow("no X server there")
        << QStringList{} << QStringList{"DISPLAY=:197"} << false
        << QByteArray("velunari: no display found (no X server answers at DISPLAY=:197)\n");
    QTest::newRow("-display names a dead one")
        << QStringList{"-display", ":197"} << QStringList{} << true
        << QByteArray("velunari: no display found (no X server answers at -display :197)\n");
    QTest::newRow("no compositor there")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=velunari-none"}
        << false
        << QByteArray(
               "velunari: no display found (no Wayland compositor answers at "
               "WAYLAND_DISPLAY=velunari-none)\n");
    QTest::newRow("only a dead compositor named")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=velunari-none"} << false
        << QByteArray(
               "velunari: no display found (DISPLAY is not set; no Wayland compositor answers at "
               "WAYLAND_DISPLAY=velunari-none)\n");
    QTest::newRow("neither of two platforms answers")
        << QStringList{}
        << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=velunari-none",
                       "DISPLAY=:197"}
        << false
        << QByteArray(
               "velunari: no display found (no Wayland compositor answers at "
               "WAYLAND_DISPLAY=velunari-none; no X server answers at DISPLAY=:197)\n");

    // In the user's language (Qt's own messages stay Qt's).
    QTest::newRow("ja: a dead compositor and no DISPLAY")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=velunari-none", "LANG=ja_JP.UTF-8"}
        << false
        << QByteArray(
               "velunari: ディスプレイが見つかりません（DISPLAY が設定されていません。"
               "WAYLAND_DISPLAY=velunari-none の Wayland コンポジターが応答しません）\n");
    QTest::newRow("ja: -display names a dead one")
        << QStringList{"-display", ":197"} << QStringList{"LANG=ja_JP.UTF-8"} << true
        << QByteArray(
               "velunari: ディスプレイが見つかりません（-display :197 の X サーバーが応答しません）"
               "\n");
    QTest::newRow("ja: -platform bogus")
        << QStringList{"-platform", "bogus"} << QStringList{"LANG=ja_JP.UTF-8"} << true
        << QByteArray(
               "qt.qpa.plugin: Could not find the Qt platform plugin \"bogus\" in \"\"\n"
               "velunari: プラットフォームを起動できませんでした（-platform bogus）\n");

    // The display answers: the reason is Qt's.
    QTest::newRow("-platform bogus")
        << QStringList{"-platform", "bogus"} << QStringList{} << true
        << QByteArray(
               "qt.qpa.plugin: Could not find the Qt platform plugin \"bogus\" in \"\"\n"
               "velunari: the platform could not start (-platform bogus)\n");
    QTest::newRow("QT_QPA_PLATFORM=bogus")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=bogus"} << true
        << QByteArray(
               "qt.qpa.plugin: Could not find the Qt platform plugin \"bogus\" in \"\"\n"
               "velunari: the platform could not start (QT_QPA_PLATFORM=bogus)\n");
    const QString plugins = QStringLiteral(VELUNARI_BROKEN_PLATFORM_DIR);
    QTest::newRow("a plugin that fails to load")
        << QStringList{"-platformpluginpath", plugins, "-platform", "velunari-broken"}
        << QStringList{} << true
        << ("qt.qpa.plugin: Could not load the Qt platform plugin \"velunari-broken\" in \"" +
            plugins.toUtf8() +
            "\" even though it was found.\n"
            "velunari: the platform could not start (-platform velunari-broken)\n");
  }

  void SaysWhyAndExits() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, settings);
    QFETCH(bool, live_x);
    QFETCH(QByteArray, said);
    std::unique_ptr<XSession> x;
    if (live_x) {
      x = std::make_unique<XSession>(false);
      QVERIFY2(x->ok(), qPrintable(x->error()));
    }
    // An empty runtime folder of its own: no Wayland compositor answers
    // there, whatever runs on this machine.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "XDG_SESSION_TYPE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE"}) {
      environment.remove(QString::fromLatin1(name));
    }
    // A UTF-8 locale in English, as a user's session has one (under the C
    // locale Qt 6.8 warns that it takes UTF-8 instead); a row's settings may
    // choose another.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LOCPATH"), locales_.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (x) environment.insert(QStringLiteral("DISPLAY"), x->display());
    for (const QString& setting : settings) {
      environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELUNARI_BINARY), arguments);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.readAllStandardError(), said);
    QCOMPARE(program.exitCode(), 1);
  }

 private:
  OwnLocales locales_{{QStringLiteral("ja_JP.UTF-8")}};
};

}  // namespace velunari::e2e

// The guiless main makes a QCoreApplication, so the test itself runs without a display.
QTEST_GUILESS_MAIN(velunari::e2e::NoDisplayTest)
#include "no_display_test.moc"
