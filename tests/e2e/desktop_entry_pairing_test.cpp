#include <QFile>
#include <QTest>

#include "x_session.h"

namespace velunari::e2e {

// Docks and taskbars on X11 (GNOME, KDE) pair a window with its desktop
// entry by the window's WM_CLASS and the entry's StartupWMClass: the
// running window must carry the class the installed entry names.
class DesktopEntryPairingTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowClassIsTheEntrysStartupWMClass_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("instance");
    QTest::newRow("as a desktop starts it") << QStringList{} << QByteArray("velunari");
    // Qt's -name sets the instance; the class stays.
    QTest::newRow("with Qt's -name") << QStringList{"-name", "notes"} << QByteArray("notes");
  }

  void WindowClassIsTheEntrysStartupWMClass() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, instance);
    QFile entry(QStringLiteral(VELUNARI_DESKTOP_ENTRY));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QByteArray startup_class;
    for (const QByteArray& line : entry.readAll().split('\n')) {
      if (line.startsWith("StartupWMClass=")) startup_class = line.mid(15);
    }
    QCOMPARE(startup_class, QByteArray("Velunari"));

    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QVERIFY2(
        x.StartProgram(QStringLiteral(VELUNARI_BINARY), arguments, QStringLiteral("^Velunari$")),
        qPrintable(x.error()));
    QCOMPARE(x.Run({QStringLiteral("xprop"), QStringLiteral("-id"), x.main_window(),
                    QStringLiteral("WM_CLASS")}),
             "WM_CLASS(STRING) = \"" + instance + "\", \"" + startup_class + "\"\n");
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::DesktopEntryPairingTest)
#include "desktop_entry_pairing_test.moc"
