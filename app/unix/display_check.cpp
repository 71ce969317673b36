#include "display_check.h"

#include <unistd.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <optional>

#include "command_line_options.h"
#include "display_probe.h"
#include "localized_text.h"
#include "text_markup.h"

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

QString X11Reason() {
  if (choice->x11.isEmpty()) return InUserLanguage(command_line::kDisplayNotSet);
  return InUserLanguage(command_line::kNoXServerAt).arg(QString::fromLocal8Bit(choice->x11_source));
}

QString WaylandReason() {
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  if (wayland.isEmpty()) return InUserLanguage(command_line::kWaylandDisplayNotSet);
  return InUserLanguage(command_line::kNoCompositorAt)
      .arg(QStringLiteral("WAYLAND_DISPLAY=") + QString::fromLocal8Bit(wayland));
}

QString Joined(const QStringList& reasons) {
  return reasons.join(InUserLanguage(command_line::kReasonSeparator));
}

// Why there is no display for the chosen platform, or nothing when a
// display answers (or the platform needs none), so that the failure has
// another reason.
std::optional<QString> NoDisplayReason() {
  QStringList reasons;
  if (choice->platform.isEmpty()) {
    // Qt's default is X11, or Wayland first in a Wayland session.
    if (XServerAnswers(choice->x11) || WaylandCompositorAnswers()) return std::nullopt;
    const bool wayland_named = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (choice->x11.isEmpty() && !wayland_named) {
      return InUserLanguage(command_line::kNoDisplaySet);
    }
    reasons << X11Reason();
    if (wayland_named) reasons << WaylandReason();
    return Joined(reasons);
  }
  for (const QByteArray& entry : choice->platform.split(';')) {
    // A platform's options follow its name after a colon.
    const qsizetype colon = entry.indexOf(':');
    const QByteArray name = colon < 0 ? entry : entry.left(colon);
    QString reason;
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
  return Joined(reasons);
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
  if (const std::optional<QString> reason = NoDisplayReason()) {
    Complain(InUserLanguage(command_line::kNoDisplay).arg(*reason));
  } else {
    PrintHeldMessages();
    Complain(choice->platform.isEmpty()
                 ? InUserLanguage(command_line::kPlatformFailed)
                 : InUserLanguage(command_line::kPlatformFailedFrom)
                       .arg(QString::fromLocal8Bit(choice->platform_source)));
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
