// Keys and the pointer for a headless mutter or gnome-shell, sent as GNOME's
// screen sharing sends them: through mutter's remote desktop interface on the
// session bus. A remote desktop session lives as long as the connection that
// made it, so this program runs for the whole test and takes its commands on
// standard input (see command_loop.h), and also:
//   pointer DX DY  moves the pointer by DX, DY (there is no absolute
//                  motion without a screen cast)
//   click          presses and releases the left button
// and on gnome-shell, which lets only some of GNOME's own programs ask (this
// one takes the names of two of them):
//   windows        the windows as GNOME Shell's introspection lists them, as
//                  JSON: [{"app_id", "title", "focused", "x11", "size":
//                  [width, height]}]
//   shot FRAME PATH  a PNG of the focused window at PATH, with its frame
//                  when FRAME is 1
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <iostream>

#include "command_loop.h"
#include "key_strokes.h"

namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kShell = QStringLiteral("org.gnome.Shell");
constexpr int kServiceTimeoutMs = 15000;
constexpr std::uint32_t kLeftShift = 42;
constexpr int kLeftButton = 0x110;  // BTN_LEFT

int Fail(const QString& why) {
  std::cout << "error " << why.toStdString() << std::endl;
  return 1;
}

template <typename T>
std::string Answer(const QDBusReply<T>& reply) {
  return reply.isValid() ? "ok" : "error " + reply.error().message().toStdString();
}

// The names GNOME Shell lets ask for its windows and screenshots.
bool TakeShellsCallerNames(QDBusConnection& bus) {
  for (const char* name : {"org.freedesktop.impl.portal.desktop.gnome", "org.gnome.Screenshot"}) {
    if (!bus.interface()->isServiceRegistered(QLatin1String(name)) &&
        !bus.registerService(QLatin1String(name))) {
      return false;
    }
  }
  return true;
}

std::string Windows(QDBusConnection& bus) {
  if (!TakeShellsCallerNames(bus)) return "error could not take GNOME's caller names";
  QDBusInterface introspect(kShell, QStringLiteral("/org/gnome/Shell/Introspect"),
                            QStringLiteral("org.gnome.Shell.Introspect"), bus);
  QDBusMessage reply = introspect.call(QStringLiteral("GetWindows"));
  if (reply.type() != QDBusMessage::ReplyMessage) {
    return "error GetWindows: " + reply.errorMessage().toStdString();
  }
  // a{ta{sv}}: each window's properties by its id.
  QJsonArray windows;
  const QDBusArgument all = reply.arguments().value(0).value<QDBusArgument>();
  all.beginMap();
  while (!all.atEnd()) {
    quint64 id = 0;
    QVariantMap properties;
    all.beginMapEntry();
    all >> id >> properties;
    all.endMapEntry();
    windows.append(QJsonObject{
        {QStringLiteral("app_id"), properties.value(QStringLiteral("app-id")).toString()},
        {QStringLiteral("title"), properties.value(QStringLiteral("title")).toString()},
        {QStringLiteral("focused"), properties.value(QStringLiteral("has-focus")).toBool()},
        {QStringLiteral("x11"), properties.value(QStringLiteral("client-type")).toUInt() == 1},
        {QStringLiteral("size"), QJsonArray{properties.value(QStringLiteral("width")).toInt(),
                                            properties.value(QStringLiteral("height")).toInt()}}});
  }
  all.endMap();
  return QJsonDocument(windows).toJson(QJsonDocument::Compact).toStdString();
}

std::string Shot(QDBusConnection& bus, const QString& arguments) {
  if (!TakeShellsCallerNames(bus)) return "error could not take GNOME's caller names";
  QDBusInterface screenshot(kShell, QStringLiteral("/org/gnome/Shell/Screenshot"),
                            QStringLiteral("org.gnome.Shell.Screenshot"), bus);
  const bool frame = arguments.section(u' ', 0, 0) == QLatin1String("1");
  const QString path = arguments.section(u' ', 1);
  // include_frame, include_cursor, flash, filename.
  const QDBusMessage reply =
      screenshot.call(QStringLiteral("ScreenshotWindow"), frame, false, false, path);
  if (reply.type() != QDBusMessage::ReplyMessage) {
    return "error ScreenshotWindow: " + reply.errorMessage().toStdString();
  }
  return reply.arguments().value(0).toBool() ? "ok" : "error GNOME Shell took no screenshot";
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
  velunari::e2e::AnswerCommands(strokes, send, [&](const std::string& line) -> std::string {
    const QString command = QString::fromStdString(line);
    const QString verb = command.section(u' ', 0, 0);
    const QString rest = command.section(u' ', 1);
    if (verb == QLatin1String("pointer")) {
      return Answer(QDBusReply<void>(session.call(QStringLiteral("NotifyPointerMotionRelative"),
                                                  rest.section(u' ', 0, 0).toDouble(),
                                                  rest.section(u' ', 1, 1).toDouble())));
    }
    if (verb == QLatin1String("click")) {
      for (const bool pressed : {true, false}) {
        const QDBusReply<void> sent =
            session.call(QStringLiteral("NotifyPointerButton"), kLeftButton, pressed);
        if (!sent.isValid()) return Answer(sent);
      }
      return "ok";
    }
    if (verb == QLatin1String("windows")) return Windows(bus);
    if (verb == QLatin1String("shot")) return Shot(bus, rest);
    return "error unknown command: " + line;
  });
  return 0;
}
