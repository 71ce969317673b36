/*
 * Gathers Qt's messages in a global list, because a Qt message handler is a plain function with no
 * object to carry state. The constructor puts Hold in place, Hold keeps each non-fatal message,
 * and the destructor replays them through the earlier handler. A fatal message instead prints
 * Reason's text and ends the process. Since the list and the saved handler are globals, one
 * DisplayCheck at a time may exist.
 */
#include "display_check.h"

#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <utility>

namespace velunari {
namespace {

QtMessageHandler previous_handler = nullptr;
QList<std::pair<QtMsgType, QString>>* held = nullptr;

QByteArray Variable(const char* name) { return qgetenv(name); }

// Why no platform could start, in the user's terms.
QByteArray Reason() {
  const QByteArray platform = Variable("QT_QPA_PLATFORM");
  const QByteArray x11 = Variable("DISPLAY");
  const QByteArray wayland = Variable("WAYLAND_DISPLAY");
  if (platform.startsWith("wayland")) {
    return wayland.isEmpty() ? "QT_QPA_PLATFORM is wayland, but WAYLAND_DISPLAY is not set"
                             : "no Wayland compositor answers at WAYLAND_DISPLAY=" + wayland;
  }
  if (platform.isEmpty() || platform.startsWith("xcb")) {
    if (x11.isEmpty()) {
      return wayland.isEmpty() ? "DISPLAY and WAYLAND_DISPLAY are not set" : "DISPLAY is not set";
    }
    return "no X server answers at DISPLAY=" + x11;
  }
  return "the platform \"" + platform + "\" could not start";
}

void Hold(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    held->append({type, message});
    return;
  }
  std::fprintf(stderr, "velunari: no display found (%s)\n", Reason().constData());
  std::fflush(stderr);
  // Returning from a fatal message would let Qt abort. This exit runs no destructors, so the held
  // messages are dropped.
  _exit(1);
}

}  // namespace

DisplayCheck::DisplayCheck() {
  // The list must exist before Hold can be called.
  held = new QList<std::pair<QtMsgType, QString>>;
  previous_handler = qInstallMessageHandler(Hold);
}

DisplayCheck::~DisplayCheck() {
  // The earlier handler goes back first: otherwise the replay would reach Hold, which would append
  // to the list being walked.
  qInstallMessageHandler(previous_handler);
  for (const auto& [type, message] : *held) {
    QMessageLogContext context;
    qt_message_output(type, context, message);
  }
  delete held;
  held = nullptr;
}

}  // namespace velunari
