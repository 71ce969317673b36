/*
 * Starts a private dbus-daemon and checks SessionInputMethodModule against it, with service names
 * registered as each row asks. The daemon's address goes into DBUS_SESSION_BUS_ADDRESS, which
 * leads both the test's connection and the one under test to the same bus. After each row
 * cleanup() takes the names and the KWin object away again, so rows don't depend on their order.
 */
#include "session_input_method.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTest>
#include <QThread>

namespace velunari {
namespace {

// KWin's virtual keyboard interface, as far as the program reads it.
class VirtualKeyboard : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.VirtualKeyboard")
  Q_PROPERTY(bool available READ available)

 public:
  VirtualKeyboard(QObject* parent, bool available)
      : QDBusAbstractAdaptor(parent), available_(available) {}
  bool available() const { return available_; }

 private:
  bool available_;
};

}  // namespace

// Which input method module the program takes from a session bus of the
// test's own, where a second connection stands in for the services, its
// objects in a thread of their own (the program asks with blocking calls).
class SessionInputMethodTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    bus_.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
    // The daemon prints its address once it listens, so this line also marks it as ready.
    QVERIFY2(bus_.waitForReadyRead(10000), "dbus-daemon did not start");
    // Has to be set before the first connection to the session bus; trimmed() takes off the line's
    // newline.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.readLine().trimmed());
    services_thread_.start();
    services_ =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("services"));
    QVERIFY(services_.isConnected());
  }

  void cleanupTestCase() {
    // The thread has to finish before its QThread member is destroyed, as Qt aborts on destroying
    // a running one.
    services_thread_.quit();
    services_thread_.wait();
    bus_.kill();
    bus_.waitForFinished();
  }

  void TakesTheInputMethodOnTheBus_data() {
    QTest::addColumn<QStringList>("running");  // "KWin": with an input method of its own
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("module");

    const QString ibus = QStringLiteral("org.freedesktop.IBus");
    const QString fcitx = QStringLiteral("org.fcitx.Fcitx5");
    const QString kwin = QStringLiteral("KWin");
    QTest::newRow("none") << QStringList{} << QByteArray("wayland") << QByteArray();
    QTest::newRow("IBus on Wayland")
        << QStringList{ibus} << QByteArray("wayland") << QByteArray("ibus");
    QTest::newRow("IBus on X11") << QStringList{ibus} << QByteArray("xcb") << QByteArray("ibus");
    QTest::newRow("fcitx5") << QStringList{fcitx} << QByteArray("wayland-egl")
                            << QByteArray("fcitx");
    // fcitx5 also answers as IBus; someone started it.
    QTest::newRow("fcitx5 and IBus")
        << QStringList{ibus, fcitx} << QByteArray("wayland") << QByteArray("fcitx");
    QTest::newRow("KWin's own input method, on Wayland")
        << QStringList{kwin, fcitx} << QByteArray("wayland") << QByteArray();
    // The same services as the row above, but on xcb KWin is not asked, so fcitx5 is taken.
    QTest::newRow("KWin's own input method, the program on XWayland")
        << QStringList{kwin, fcitx} << QByteArray("xcb") << QByteArray("fcitx");
    // "KWin without" registers org.kde.KWin with available false, so the search goes on to IBus.
    QTest::newRow("KWin without an input method of its own")
        << QStringList{QStringLiteral("KWin without"), ibus} << QByteArray("wayland")
        << QByteArray("ibus");
    // IBus runs here, yet the platform's name alone makes the result empty.
    QTest::newRow("a platform without input methods")
        << QStringList{ibus} << QByteArray("offscreen") << QByteArray();
  }

  void TakesTheInputMethodOnTheBus() {
    QFETCH(QStringList, running);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, module);
    for (const QString& service : running) {
      if (!service.startsWith(QLatin1String("KWin"))) {
        QVERIFY(services_.registerService(service));
        continue;
      }
      // Made without a parent, since an object with one cannot be moved to another thread.
      kwin_ = new QObject;
      // The adaptor is a child of kwin_, so it has to exist before the move to go along with it.
      new VirtualKeyboard(kwin_, service == QLatin1String("KWin"));
      kwin_->moveToThread(&services_thread_);
      QVERIFY(services_.registerObject(QStringLiteral("/VirtualKeyboard"), kwin_,
                                       QDBusConnection::ExportAdaptors));
      // The name comes after the object, so that whoever sees the service also finds its
      // interface.
      QVERIFY(services_.registerService(QStringLiteral("org.kde.KWin")));
    }
    QCOMPARE(SessionInputMethodModule(platform), module);
  }

  // Each case starts with none of the services.
  void cleanup() {
    services_.unregisterObject(QStringLiteral("/VirtualKeyboard"));
    // The object lives in the services thread, so it is deleted by that thread's event loop,
    // together with its adaptor.
    if (kwin_ != nullptr) kwin_->deleteLater();
    kwin_ = nullptr;
    for (const QString& service : services_.interface()->registeredServiceNames().value()) {
      // Names starting with ":" are the connections' unique names and org.freedesktop.DBus is the
      // daemon's own; neither can be given up.
      if (!service.startsWith(u':') && service != QLatin1String("org.freedesktop.DBus")) {
        services_.unregisterService(service);
      }
    }
  }

 private:
  QProcess bus_;
  QThread services_thread_;
  // QDBusConnection has no default constructor; initTestCase() assigns the connection in use.
  QDBusConnection services_{QString()};
  QObject* kwin_ = nullptr;  // lives in services_thread_
};

}  // namespace velunari

QTEST_GUILESS_MAIN(velunari::SessionInputMethodTest)
#include "session_input_method_test.moc"
