#include "wayland_session.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace velunari::e2e {
namespace {

constexpr int kStartTimeoutMs = 15000;

constexpr char kSwayConfig[] =
    "output HEADLESS-1 resolution 1024x768\n"
    "xwayland disable\n";

// The node of the tree whose process is pid, searched depth first.
QJsonObject FindWindow(const QJsonObject& node, qint64 pid) {
  if (node.value(QStringLiteral("pid")).toInteger() == pid) return node;
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const QJsonValue child : node.value(QLatin1String(children)).toArray()) {
      const QJsonObject found = FindWindow(child.toObject(), pid);
      if (!found.isEmpty()) return found;
    }
  }
  return {};
}

}  // namespace

WaylandSession::WaylandSession() {
  if (!ok() || !user_.WriteFile(QStringLiteral("sway.conf"), kSwayConfig)) return;
  QProcessEnvironment& environment = user_.environment();
  environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
  environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
  environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
  QProcess* sway = user_.StartDaemon(QStringLiteral("sway"),
                                     {QStringLiteral("-c"), user_.home() + "/sway.conf"});

  // sway makes its Wayland socket and its IPC socket in the runtime folder.
  const QDir runtime(environment.value(QStringLiteral("XDG_RUNTIME_DIR")));
  QString display, ipc;
  WaitUntil(
      [&] {
        display = runtime.entryList({QStringLiteral("wayland-?")}, QDir::System).value(0);
        ipc = runtime.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System).value(0);
        return (!display.isEmpty() && !ipc.isEmpty()) || sway->state() == QProcess::NotRunning;
      },
      kStartTimeoutMs, 50);
  if (display.isEmpty() || ipc.isEmpty()) {
    user_.Fail(QStringLiteral("sway did not start: ") + sway->readAllStandardError().right(2000));
    return;
  }
  environment.insert(QStringLiteral("WAYLAND_DISPLAY"), display);
  environment.insert(QStringLiteral("SWAYSOCK"), runtime.filePath(ipc));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
  if (!WaitUntil(
          [&] {
            return !Sway({QStringLiteral("-t"), QStringLiteral("get_version")}).isEmpty();
          },
          kStartTimeoutMs)) {
    user_.Fail(QStringLiteral("sway does not answer on ") + ipc);
  }
}

QByteArray WaylandSession::Sway(const QStringList& arguments) {
  return user_.Run(QStringList{QStringLiteral("swaymsg")} + arguments);
}

bool WaylandSession::StartProgram() {
  program_ = user_.Launch(QStringLiteral(VELUNARI_BINARY), {});
  if (!WaitUntil([&] { return Window().value(QStringLiteral("focused")).toBool(); },
                 kStartTimeoutMs)) {
    user_.Fail(QStringLiteral("no focused window of the program appeared: ") +
               program_->readAllStandardError());
    return false;
  }
  return true;
}

QJsonObject WaylandSession::Window() {
  const QJsonDocument tree =
      QJsonDocument::fromJson(Sway({QStringLiteral("-t"), QStringLiteral("get_tree")}));
  return FindWindow(tree.object(), program_ ? program_->processId() : -1);
}

void WaylandSession::Close() { Sway({QStringLiteral("[pid=%1] kill").arg(program_->processId())}); }

// Each wtype run is a new virtual keyboard, whose first key can be lost: a
// Shift goes first.
void WaylandSession::Type(const QString& text) {
  user_.Run({QStringLiteral("wtype"), QStringLiteral("-s"), QStringLiteral("100"),
             QStringLiteral("-k"), QStringLiteral("Shift_L"), text});
}

void WaylandSession::Keys(const QStringList& keys) {
  QStringList command{QStringLiteral("wtype"), QStringLiteral("-s"), QStringLiteral("100"),
                      QStringLiteral("-k"), QStringLiteral("Shift_L")};
  for (const QString& key : keys) command << QStringLiteral("-k") << key;
  user_.Run(command);
}

QByteArray WaylandSession::Paste(const QString& type) {
  return user_.Run({QStringLiteral("wl-paste"), QStringLiteral("-n"), QStringLiteral("-t"), type});
}

QStringList WaylandSession::PasteTypes() {
  return QString::fromUtf8(user_.Run({QStringLiteral("wl-paste"), QStringLiteral("-l")}))
      .split(u'\n', Qt::SkipEmptyParts);
}

void WaylandSession::Copy(const QString& text) {
  user_.Run({QStringLiteral("wl-copy"), QStringLiteral("--"), text});
}

}  // namespace velunari::e2e
