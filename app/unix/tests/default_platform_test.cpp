/*
 * Runs DefaultPlatform and FirstPlatform against a table of desktop sessions, each row being a set
 * of environment variables and a command line platform. A row clears the variables, sets its own,
 * compares the default, puts that default into QT_QPA_PLATFORM and then compares the first
 * platform. The second comparison therefore depends on what the first one left in the environment.
 */
#include "default_platform.h"

#include <QTest>

namespace velunari {
namespace {

// Whatever a row sets must be listed here, or it would leak into the rows after it.
const QByteArrayList kVariables{"QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE",
                                "WAYLAND_DISPLAY", "DISPLAY"};

// "NAME=value" for each variable that is set; the others are unset.
void SetEnvironment(const QStringList& assignments) {
  for (const QByteArray& name : kVariables) qunsetenv(name.constData());
  for (const QString& assignment : assignments) {
    // Splits at the first "=": "QT_QPA_PLATFORM=" gives a variable that is set but empty, which is
    // not the same as an unset one.
    qputenv(assignment.section(u'=', 0, 0).toLatin1().constData(),
            assignment.section(u'=', 1).toLocal8Bit());
  }
}

}  // namespace

// Which platform the program starts on where the user chose none, and what
// it takes the user to have chosen.
class DefaultPlatformTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanupTestCase() { SetEnvironment({}); }

  void ChoosesXWaylandOnlyOnGnomesWayland_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("command_line");
    QTest::addColumn<QByteArray>("default_platform");
    QTest::addColumn<QByteArray>("first");

    const QStringList gnome{"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=wayland",
                            "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
    QTest::newRow("GNOME on Wayland")
        << gnome << QString() << QByteArray("xcb;wayland") << QByteArray("xcb");
    // XDG_CURRENT_DESKTOP may be a list separated by colons, with GNOME as one entry. The session
    // type is unset, so WAYLAND_DISPLAY alone tells of Wayland.
    QTest::newRow("a GNOME of a distribution")
        << QStringList{"XDG_CURRENT_DESKTOP=ubuntu:GNOME", "WAYLAND_DISPLAY=wayland-0",
                       "DISPLAY=:0"}
        << QString() << QByteArray("xcb;wayland") << QByteArray("xcb");
    QTest::newRow("GNOME on Wayland told by the session type only")
        << QStringList{"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=wayland", "DISPLAY=:0"}
        << QString() << QByteArray("xcb;wayland") << QByteArray("xcb");
    // Without DISPLAY there is no X server to prefer, so the default stays empty and the first
    // platform is wayland.
    QTest::newRow("GNOME on Wayland without XWayland")
        << QStringList{"XDG_CURRENT_DESKTOP=GNOME", "WAYLAND_DISPLAY=wayland-0"} << QString()
        << QByteArray() << QByteArray("wayland");
    QTest::newRow("GNOME on X11") << QStringList{"XDG_CURRENT_DESKTOP=GNOME",
                                                 "XDG_SESSION_TYPE=x11", "DISPLAY=:0"}
                                  << QString() << QByteArray() << QByteArray("xcb");
    QTest::newRow("KDE on Wayland")
        << QStringList{"XDG_CURRENT_DESKTOP=KDE", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
        << QString() << QByteArray() << QByteArray("wayland");
    QTest::newRow("sway") << QStringList{"XDG_CURRENT_DESKTOP=sway", "WAYLAND_DISPLAY=wayland-1"}
                          << QString() << QByteArray() << QByteArray("wayland");
    QTest::newRow("GNOME, Wayland chosen") << gnome + QStringList{"QT_QPA_PLATFORM=wayland"}
                                           << QString() << QByteArray() << QByteArray("wayland");
    // The first platform is expected without its options and without the later entries:
    // "wayland-egl:option;xcb" gives "wayland-egl".
    QTest::newRow("GNOME, Wayland's EGL chosen with its options")
        << gnome + QStringList{"QT_QPA_PLATFORM=wayland-egl:option;xcb"} << QString()
        << QByteArray() << QByteArray("wayland-egl");
    QTest::newRow("GNOME, Wayland chosen on the command line")
        << gnome << QStringLiteral("wayland") << QByteArray() << QByteArray("wayland");
    // Qt takes an empty QT_QPA_PLATFORM for none.
    QTest::newRow("GNOME, QT_QPA_PLATFORM empty")
        << gnome + QStringList{"QT_QPA_PLATFORM="} << QString() << QByteArray("xcb;wayland")
        << QByteArray("xcb");
  }

  void ChoosesXWaylandOnlyOnGnomesWayland() {
    QFETCH(QStringList, environment);
    QFETCH(QString, command_line);
    QFETCH(QByteArray, default_platform);
    QFETCH(QByteArray, first);
    // Also removes the QT_QPA_PLATFORM that the previous row may have set below.
    SetEnvironment(environment);
    // Has to come before the variable is set: a QT_QPA_PLATFORM with a value counts as the user's
    // choice and makes the default empty.
    QCOMPARE(DefaultPlatform(command_line), default_platform);
    // As main does: the choice goes to QT_QPA_PLATFORM, where Qt reads it.
    if (!default_platform.isEmpty()) qputenv("QT_QPA_PLATFORM", default_platform);
    // On the plain GNOME row this reads "xcb;wayland" from the variable and gives "xcb"; on the
    // KDE row the variable is unset, and "wayland" has to follow from the session.
    QCOMPARE(FirstPlatform(command_line), first);
  }
};

}  // namespace velunari

// Creates a QCoreApplication, so the test needs no display and can change DISPLAY freely.
QTEST_GUILESS_MAIN(velunari::DefaultPlatformTest)
#include "default_platform_test.moc"
