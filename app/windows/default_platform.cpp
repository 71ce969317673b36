#include "default_platform.h"

#include <QByteArrayList>
#include <QtGlobal>

namespace velunari {
namespace {

// A platform's options follow its name after a colon ("windows:…").
QByteArray NameOf(const QByteArray& platforms) {
  return platforms.split(';').constFirst().split(':').constFirst();
}

}  // namespace

QByteArray DefaultPlatform(const QString&) { return {}; }

QByteArray FirstPlatform(const QString& command_line_platform) {
  if (!command_line_platform.isEmpty()) return NameOf(command_line_platform.toUtf8());
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  return chosen.isEmpty() ? QByteArray("windows") : NameOf(chosen);
}

}  // namespace velunari
