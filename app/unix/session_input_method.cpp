/*
 * Turns the platform name into an input method module by asking the session bus which services are
 * registered. Platforms other than xcb and the wayland family return before a bus connection is
 * opened. The calls block, and a failed one counts as a no, so without a bus the result is empty.
 */
#include "session_input_method.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QString>

namespace velunari {
namespace {

// A connection of its own, closed again before Qt makes the application's.
const QString kConnection = QStringLiteral("velunari-input-method");

bool Runs(const QDBusConnection& bus, const QString& service) {
  const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(service);
  return registered.isValid() && registered.value();
}

// KWin's virtual keyboard interface says whether an input method is
// configured for KWin (kwin_wayland --inputmethod, or KDE's settings).
bool KwinHasAnInputMethod(const QDBusConnection& bus) {
  // Asked first because a method call to a name nobody owns can make the bus start that service.
  if (!Runs(bus, QStringLiteral("org.kde.KWin"))) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      QStringLiteral("org.kde.KWin"), QStringLiteral("/VirtualKeyboard"),
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QStringLiteral("org.kde.kwin.VirtualKeyboard") << QStringLiteral("available");
  const QDBusReply<QDBusVariant> available = bus.call(get);
  return available.isValid() && available.value().variant().toBool();
}

QByteArray ModuleOnBus(const QDBusConnection& bus, bool on_wayland) {
  if (!bus.isConnected()) return {};
  if (on_wayland && KwinHasAnInputMethod(bus)) return {};
  // Fcitx5 comes before IBus, so it wins when both names are registered.
  if (Runs(bus, QStringLiteral("org.fcitx.Fcitx5"))) return "fcitx";
  if (Runs(bus, QStringLiteral("org.freedesktop.IBus"))) return "ibus";
  return {};
}

}  // namespace

QByteArray SessionInputMethodModule(const QByteArray& first_platform) {
  const bool on_wayland = first_platform.startsWith("wayland");
  if (!on_wayland && first_platform != "xcb") return {};
  // The connection object is a temporary that ends with this statement, so no reference to it
  // remains when its name is disconnected below.
  const QByteArray module = ModuleOnBus(
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection), on_wayland);
  QDBusConnection::disconnectFromBus(kConnection);
  return module;
}

}  // namespace velunari
