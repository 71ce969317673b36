#include "default_platform.h"

#include <QByteArrayList>
#include <QtGlobal>

namespace velunari {
namespace {

bool InWaylandSession() {
  return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// XDG_CURRENT_DESKTOP lists the desktops a session follows, most specific
// first ("ubuntu:GNOME", "GNOME-Classic:GNOME").
bool InGnomeSession() {
  for (const QByteArray& desktop : qgetenv("XDG_CURRENT_DESKTOP").split(':')) {
    if (desktop.compare("GNOME", Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// A platform's options follow its name after a colon ("wayland:…").
QByteArray NameOf(const QByteArray& platforms) {
  return platforms.split(';').constFirst().split(':').constFirst();
}

}  // namespace

QByteArray DefaultPlatform(const QString& command_line_platform) {
  if (!command_line_platform.isEmpty() || !qgetenv("QT_QPA_PLATFORM").isEmpty()) return {};
  if (!InGnomeSession() || !InWaylandSession() || qgetenv("DISPLAY").isEmpty()) return {};
  return "xcb;wayland";
}

QByteArray FirstPlatform(const QString& command_line_platform) {
  if (!command_line_platform.isEmpty()) return NameOf(command_line_platform.toLocal8Bit());
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  if (!chosen.isEmpty()) return NameOf(chosen);
  return InWaylandSession() ? "wayland" : "xcb";
}

}  // namespace velunari
