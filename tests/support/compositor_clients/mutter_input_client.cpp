// Keys for a headless mutter, sent as GNOME's screen sharing sends them:
// through mutter's remote desktop interface on the session bus. A remote
// desktop session lives as long as the connection that made it, so this
// program runs for the whole test and takes its commands on standard input
// (see command_loop.h).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QThread>
#include <iostream>

#include "command_loop.h"
#include "key_strokes.h"

namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
constexpr int kServiceTimeoutMs = 15000;
constexpr std::uint32_t kLeftShift = 42;

int Fail(const QString& why) {
  std::cout << "error " << why.toStdString() << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const velunari::e2e::KeyStrokes strokes;
  if (!strokes.ok()) return Fail(QStringLiteral("xkbcommon has no US keymap"));

  // mutter names its interfaces on the bus a moment after its display.
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QDeadlineTimer deadline(kServiceTimeoutMs);
  while (!bus.interface()->isServiceRegistered(kService)) {
    if (deadline.hasExpired()) return Fail(kService + QStringLiteral(" is not on the bus"));
    QThread::msleep(20);
  }
  QDBusInterface desktop(kService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), kService,
                         bus);
  const QDBusReply<QDBusObjectPath> path = desktop.call(QStringLiteral("CreateSession"));
  if (!path.isValid()) return Fail(QStringLiteral("CreateSession: ") + path.error().message());
  QDBusInterface session(kService, path.value().path(), kService + QStringLiteral(".Session"), bus);
  const QDBusReply<void> started = session.call(QStringLiteral("Start"));
  if (!started.isValid()) return Fail(QStringLiteral("Start: ") + started.error().message());

  const auto send = [&session](const std::vector<velunari::e2e::KeyStroke>& keys) {
    for (const velunari::e2e::KeyStroke& key : keys) {
      const QDBusReply<void> sent = session.call(QStringLiteral("NotifyKeyboardKeycode"),
                                                 static_cast<uint>(key.code), key.pressed);
      if (!sent.isValid()) return false;
    }
    return true;
  };
  // The seat has no keyboard until the first key, which is lost: a Shift
  // makes it.
  if (!send({{kLeftShift, true}, {kLeftShift, false}})) {
    return Fail(QStringLiteral("mutter did not take a key"));
  }
  std::cout << "ready" << std::endl;
  velunari::e2e::AnswerCommands(strokes, send, [](const std::string& command) {
    return "error unknown command: " + command;
  });
  return 0;
}
