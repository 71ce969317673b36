#include "display_check.h"

#include <unistd.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <optional>

#include "display_probe.h"

namespace velunari {
namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

// Where the platform and the X display come from: the command line before
// the environment, as Qt reads them.
struct Choice {
  QByteArray platform;  // "xcb", "wayland;xcb", …; empty: Qt's default
  QByteArray platform_source;
  QByteArray x11;
  QByteArray x11_source;
};

QtMessageHandler previous_handler = nullptr;
QList<HeldMessage>* held = nullptr;
Choice* choice = nullptr;

QByteArray X11Reason() {
  if (choice->x11.isEmpty()) return "DISPLAY is not set";
  return "no X server answers at " + choice->x11_source;
}

QByteArray WaylandReason() {
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  if (wayland.isEmpty()) return "WAYLAND_DISPLAY is not set";
  return "no Wayland compositor answers at WAYLAND_DISPLAY=" + wayland;
}

// Why there is no display for the chosen platform, or nothing when a
// display answers (or the platform needs none), so that the failure has
// another reason.
std::optional<QByteArray> NoDisplayReason() {
  QByteArrayList reasons;
  if (choice->platform.isEmpty()) {
    // Qt's default is X11, or Wayland first in a Wayland session.
    if (XServerAnswers(choice->x11) || WaylandCompositorAnswers()) return std::nullopt;
    const bool wayland_named = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (choice->x11.isEmpty() && !wayland_named) return "DISPLAY and WAYLAND_DISPLAY are not set";
    reasons << X11Reason();
    if (wayland_named) reasons << WaylandReason();
    return reasons.join("; ");
  }
  for (const QByteArray& entry : choice->platform.split(';')) {
    // A platform's options follow its name after a colon.
    const qsizetype colon = entry.indexOf(':');
    const QByteArray name = colon < 0 ? entry : entry.left(colon);
    QByteArray reason;
    if (name == "xcb") {
      if (XServerAnswers(choice->x11)) return std::nullopt;
      reason = X11Reason();
    } else if (name.startsWith("wayland")) {
      if (WaylandCompositorAnswers()) return std::nullopt;
      reason = WaylandReason();
    } else {
      return std::nullopt;
    }
    if (!reasons.contains(reason)) reasons << reason;
  }
  return reasons.join("; ");
}

QMessageLogContext ContextOf(const HeldMessage& message) {
  return {nullptr, 0, nullptr, message.category.isEmpty() ? nullptr : message.category.constData()};
}

void PassOnHeldMessages() {
  qInstallMessageHandler(previous_handler);
  for (const HeldMessage& message : *held) {
    qt_message_output(message.type, ContextOf(message), message.text);
  }
  held->clear();
}

// Inside a message handler Qt prints further messages bare, without their
// category: these are formatted here as Qt's default handler does.
void PrintHeldMessages() {
  for (const HeldMessage& message : *held) {
    const QString line = qFormatLogMessage(message.type, ContextOf(message), message.text);
    std::fprintf(stderr, "%s\n", qPrintable(line));
  }
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    held->append({type, QByteArray(context.category), message});
    return;
  }
  // Qt's own last words here are the generic failure with advice to
  // reinstall; its reason came in the held messages.
  if (const std::optional<QByteArray> reason = NoDisplayReason()) {
    std::fprintf(stderr, "velunari: no display found (%s)\n", reason->constData());
  } else {
    PrintHeldMessages();
    const QByteArray source =
        choice->platform.isEmpty() ? QByteArray() : " (" + choice->platform_source + ")";
    std::fprintf(stderr, "velunari: the platform could not start%s\n", source.constData());
  }
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

DisplayCheck::DisplayCheck(const CommandLine& command_line) {
  choice = new Choice;
  if (!command_line.platform.isEmpty()) {
    choice->platform = command_line.platform.toLocal8Bit();
    choice->platform_source = "-platform " + choice->platform;
  } else {
    choice->platform = qgetenv("QT_QPA_PLATFORM");
    choice->platform_source = "QT_QPA_PLATFORM=" + choice->platform;
  }
  if (!command_line.display.isEmpty()) {
    choice->x11 = command_line.display.toLocal8Bit();
    choice->x11_source = "-display " + choice->x11;
  } else {
    choice->x11 = qgetenv("DISPLAY");
    choice->x11_source = "DISPLAY=" + choice->x11;
  }
  held = new QList<HeldMessage>;
  previous_handler = qInstallMessageHandler(Hold);
}

DisplayCheck::~DisplayCheck() {
  PassOnHeldMessages();
  delete held;
  held = nullptr;
  delete choice;
  choice = nullptr;
}

}  // namespace velunari
