#include "wayland_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include "how_it_ended.h"

namespace velunari::e2e {
namespace {

constexpr int kStartTimeoutMs = 15000;
constexpr int kAnswerTimeoutMs = 10000;
// The socket mutter and kwin are told to make in the runtime folder.
constexpr char kDisplay[] = "wayland-velunari";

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

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A line of libwayland's protocol log (WAYLAND_DEBUG), "[milliseconds] "
// and then the message.
bool IsProtocolLine(const QByteArray& line) {
  static const QRegularExpression protocol(QStringLiteral(R"(^\[\s*\d+\.\d+\] )"));
  return protocol.match(QString::fromUtf8(line)).hasMatch();
}

// What a program's protocol log shows of its keyboard and clipboard.
struct ProtocolLog {
  bool entered = false;  // its window got the keyboard at some time
  bool focused = false;  // and has it still
  int keys = 0;          // keys pressed and released in its window
  int copies = 0;        // times it took the clipboard
};

ProtocolLog ReadProtocolLog(const QString& path) {
  static const QRegularExpression message(
      QStringLiteral(R"(^\[\s*\d+\.\d+\] (?:wl_keyboard@\d+\.(enter|leave|key)\(|)"
                     R"( -> wl_data_device@\d+\.set_selection\(wl_data_source@))"));
  ProtocolLog log;
  for (const QByteArray& line : ReadFile(path).split('\n')) {
    const QRegularExpressionMatch match = message.match(QString::fromUtf8(line));
    if (!match.hasMatch()) continue;
    const QString name = match.captured(1);
    if (name.isEmpty()) {
      ++log.copies;
    } else if (name == QLatin1String("key")) {
      ++log.keys;
    } else {
      log.focused = name == QLatin1String("enter");
      log.entered = log.entered || log.focused;
    }
  }
  return log;
}

}  // namespace

WaylandSession::WaylandSession(Compositor compositor) : compositor_(compositor) {
  if (!ok()) return;
  switch (compositor_) {
    case Compositor::kSway:
      if (!StartSway()) return;
      break;
    case Compositor::kMutter:
      if (!StartMutter()) return;
      break;
    case Compositor::kKwin:
      if (!StartKwin()) return;
      break;
  }
  user_.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
}

// The program ends first (SIGTERM, as at a logout); the user session ends
// everything else.
WaylandSession::~WaylandSession() {
  if (!program_ || program_->state() == QProcess::NotRunning) return;
  program_->terminate();
  if (!program_->waitForFinished(5000)) program_->kill();
  program_->waitForFinished();
}

QString WaylandSession::Log(const QString& name) const {
  return user_.home() + u'/' + name + QStringLiteral(".log");
}

QString WaylandSession::LogTail(const QString& name) const {
  return QString::fromUtf8(ReadFile(Log(name)).right(2000));
}

bool WaylandSession::WaitForDisplay(QProcess* compositor, const QString& name) {
  QProcessEnvironment& environment = user_.environment();
  const QDir runtime(environment.value(QStringLiteral("XDG_RUNTIME_DIR")));
  const bool made = WaitUntil(
      [&] {
        return runtime.exists(name) || compositor->waitForFinished(50) ||
               compositor->state() == QProcess::NotRunning;  // did not start at all
      },
      kStartTimeoutMs, 0);
  if (!made || !runtime.exists(name)) return false;
  environment.insert(QStringLiteral("WAYLAND_DISPLAY"), name);
  return true;
}

bool WaylandSession::StartSway() {
  if (!user_.WriteFile(QStringLiteral("sway.conf"), kSwayConfig)) return false;
  QProcessEnvironment& environment = user_.environment();
  environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
  environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
  environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
  QProcess* sway = user_.StartDaemon(
      QStringLiteral("sway"), {QStringLiteral("-c"), user_.home() + "/sway.conf"}, Log("sway"));

  // sway makes its Wayland socket and its IPC socket in the runtime folder.
  const QDir runtime(environment.value(QStringLiteral("XDG_RUNTIME_DIR")));
  QString display, ipc;
  WaitUntil(
      [&] {
        display = runtime.entryList({QStringLiteral("wayland-?")}, QDir::System).value(0);
        ipc = runtime.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System).value(0);
        return (!display.isEmpty() && !ipc.isEmpty()) || sway->waitForFinished(50) ||
               sway->state() == QProcess::NotRunning;
      },
      kStartTimeoutMs, 0);
  if (display.isEmpty() || ipc.isEmpty()) {
    user_.Fail(QStringLiteral("sway did not start: ") + LogTail("sway"));
    return false;
  }
  environment.insert(QStringLiteral("WAYLAND_DISPLAY"), display);
  environment.insert(QStringLiteral("SWAYSOCK"), runtime.filePath(ipc));
  if (!WaitUntil(
          [&] {
            return !Sway({QStringLiteral("-t"), QStringLiteral("get_version")}).isEmpty();
          },
          kStartTimeoutMs)) {
    user_.Fail(QStringLiteral("sway does not answer on ") + ipc);
    return false;
  }
  return true;
}

// mutter 43, as GNOME runs it without a display: it aborts without a
// session bus of its own. It has no virtual keyboard protocol; keys go
// through its remote desktop interface instead.
bool WaylandSession::StartMutter() {
  if (!user_.StartBus()) return false;
  QProcess* mutter = user_.StartDaemon(
      QStringLiteral("mutter"),
      {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
       QStringLiteral("--virtual-monitor"), QStringLiteral("1024x768"),
       QStringLiteral("--wayland-display"), QLatin1String(kDisplay)},
      Log("mutter"));
  if (!WaitForDisplay(mutter, QLatin1String(kDisplay))) {
    user_.Fail(QStringLiteral("mutter did not start: ") + mutter->errorString() + u'\n' +
               LogTail("mutter"));
    return false;
  }
  return StartInputClient(QStringLiteral(VELUNARI_MUTTER_INPUT_CLIENT));
}

// kwin_wayland 5.27 on its virtual backend. It offers its fake input and
// window management only to a program whose desktop entry, for the
// program's exact path, lists them.
bool WaylandSession::StartKwin() {
  const QString client = QStringLiteral(VELUNARI_KWIN_INPUT_CLIENT);
  const QByteArray entry =
      "[Desktop Entry]\nType=Application\nName=Velunari test input\n"
      "NoDisplay=true\nExec=" +
      QFile::encodeName(client) +
      "\nX-KDE-Wayland-Interfaces="
      "org_kde_kwin_fake_input,org_kde_plasma_window_management\n";
  if (!user_.StartBus() ||
      !user_.WriteFile(
          QStringLiteral(".local/share/applications/velunari-kwin-input-client.desktop"), entry)) {
    return false;
  }
  const QStringList arguments{QStringLiteral("--virtual"), QStringLiteral("--no-lockscreen"),
                              QStringLiteral("--socket"),  QLatin1String(kDisplay),
                              QStringLiteral("--width"),   QStringLiteral("1024"),
                              QStringLiteral("--height"),  QStringLiteral("768")};
  QProcess* kwin = user_.StartDaemon(QStringLiteral("kwin_wayland"), arguments, Log("kwin"));
  if (!WaitForDisplay(kwin, QLatin1String(kDisplay))) {
    // Debian's binary carries the file capability cap_sys_resource, which a
    // container may refuse to grant at exec; a plain copy runs without it.
    const QString why = kwin->errorString() + u'\n' + LogTail("kwin");
    const QString copy = user_.home() + QStringLiteral("/kwin_wayland");
    if (!why.contains(QLatin1String("Operation not permitted")) ||
        !QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), copy)) {
      user_.Fail(QStringLiteral("kwin_wayland did not start: ") + why);
      return false;
    }
    kwin = user_.StartDaemon(copy, arguments, Log("kwin"));
    if (!WaitForDisplay(kwin, QLatin1String(kDisplay))) {
      user_.Fail(QStringLiteral("kwin_wayland (a copy without its file capability, as ") + why +
                 QStringLiteral(") did not start: ") + kwin->errorString() + u'\n' +
                 LogTail("kwin"));
      return false;
    }
  }
  return StartInputClient(client);
}

// The client for mutter's or kwin's input runs for the whole session and
// answers each command with a line; its first is "ready".
bool WaylandSession::StartInputClient(const QString& program) {
  input_client_ = user_.StartDaemon(program, {});
  const QByteArray ready = Ask({});
  if (ready != "ready") {
    user_.Fail(QFileInfo(program).fileName() + QStringLiteral(" did not start: ") + ready +
               input_client_->readAllStandardError());
    return false;
  }
  return true;
}

// Sends a command (nothing: only reads) to the input client and gives its
// answer, empty when none came.
QByteArray WaylandSession::Ask(const QString& command) {
  if (input_client_ == nullptr) return {};
  if (!command.isEmpty()) input_client_->write(command.toUtf8() + '\n');
  WaitUntil(
      [&] {
        if (input_client_->canReadLine()) return true;
        return !input_client_->waitForReadyRead(50) &&
               input_client_->state() == QProcess::NotRunning;
      },
      kAnswerTimeoutMs, 0);
  return input_client_->readLine().trimmed();
}

QByteArray WaylandSession::Sway(const QStringList& arguments) {
  return user_.Run(QStringList{QStringLiteral("swaymsg")} + arguments);
}

bool WaylandSession::StartProgram(const QString& platform) {
  ++programs_started_;
  program_log_ = Log(QStringLiteral("velunari-%1").arg(programs_started_));
  // mutter cannot be asked about windows: the program's own protocol log
  // tells when its window has the keyboard, which keys reached it and when
  // it took the clipboard.
  QProcessEnvironment& environment = user_.environment();
  if (compositor_ == Compositor::kMutter) {
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
  }
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  program_ = user_.Launch(QStringLiteral(VELUNARI_BINARY), {}, program_log_);
  environment.remove(QStringLiteral("WAYLAND_DEBUG"));
  if (!WaitUntil([&] { return Window().value(QStringLiteral("focused")).toBool(); },
                 kStartTimeoutMs)) {
    const QString state = ProgramRunning()
                              ? QStringLiteral("it still runs")
                              : QStringLiteral("it ended with ") + HowItEnded(*program_);
    user_.Fail(QStringLiteral("no focused window of the program appeared (%1): ").arg(state) +
               ProgramMessages().join(u'\n'));
    return false;
  }
  return true;
}

bool WaylandSession::ProgramRunning() {
  return program_ && program_->state() != QProcess::NotRunning && !program_->waitForFinished(0);
}

QStringList WaylandSession::ProgramMessages() {
  QStringList messages;
  for (const QByteArray& line : ReadFile(program_log_).split('\n')) {
    if (!line.isEmpty() && !IsProtocolLine(line)) messages << QString::fromUtf8(line);
  }
  return messages;
}

QJsonObject WaylandSession::Window() {
  const qint64 pid = program_ ? program_->processId() : -1;
  switch (compositor_) {
    case Compositor::kSway:
      return FindWindow(
          QJsonDocument::fromJson(Sway({QStringLiteral("-t"), QStringLiteral("get_tree")}))
              .object(),
          pid);
    case Compositor::kKwin:
      return QJsonDocument::fromJson(Ask(QStringLiteral("window %1").arg(pid))).object();
    case Compositor::kMutter: {
      const ProtocolLog log = ReadProtocolLog(program_log_);
      if (!log.entered) return {};
      return {{QStringLiteral("focused"), log.focused}};
    }
  }
  return {};
}

void WaylandSession::Close() {
  if (compositor_ == Compositor::kSway) {
    Sway({QStringLiteral("[pid=%1] kill").arg(program_->processId())});
    return;
  }
  // The compositor's own shortcut for the focused window's close box.
  SendKeys(QStringLiteral("keys Alt_L+F4"), false);
}

// Each wtype run is a new virtual keyboard, whose first key can be lost: a
// Shift goes first.
bool WaylandSession::Type(const QString& text) {
  if (compositor_ != Compositor::kSway) return SendKeys(QStringLiteral("type ") + text, true);
  std::unique_ptr<QProcess> wtype = user_.Launch(
      QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("100"), QStringLiteral("-k"),
                                QStringLiteral("Shift_L"), text});
  return wtype->waitForFinished(kAnswerTimeoutMs) && wtype->exitCode() == 0;
}

bool WaylandSession::Keys(const QStringList& keys) {
  if (compositor_ != Compositor::kSway) {
    return SendKeys(QStringLiteral("keys ") + keys.join(u' '), true);
  }
  QStringList arguments{QStringLiteral("-s"), QStringLiteral("100"), QStringLiteral("-k"),
                        QStringLiteral("Shift_L")};
  for (const QString& key : keys) arguments << QStringLiteral("-k") << key;
  std::unique_ptr<QProcess> wtype = user_.Launch(QStringLiteral("wtype"), arguments);
  return wtype->waitForFinished(kAnswerTimeoutMs) && wtype->exitCode() == 0;
}

// On mutter, every wl-paste and wl-copy maps a window of its own and takes
// the keyboard for a moment; mutter gives it back once that window has
// gone. So keys wait until the program has the keyboard again, and the
// call returns only once they reached it: a wl-paste started earlier would
// take keys that were meant for the window.
bool WaylandSession::SendKeys(const QString& command, bool reach_program) {
  const bool watched = compositor_ == Compositor::kMutter && program_ != nullptr;
  if (!watched) return Ask(command).startsWith("ok ");
  if (!WaitUntil([&] { return ReadProtocolLog(program_log_).focused; }, kAnswerTimeoutMs)) {
    return false;
  }
  const ProtocolLog before = ReadProtocolLog(program_log_);
  copies_before_keys_ = before.copies;
  const QByteArray answer = Ask(command);
  if (!answer.startsWith("ok ")) return false;
  if (!reach_program) return true;
  const int strokes = answer.mid(3).toInt();
  return WaitUntil([&] { return ReadProtocolLog(program_log_).keys >= before.keys + strokes; },
                   kAnswerTimeoutMs);
}

// And mutter refuses a copy from a program whose window lost the keyboard
// meanwhile, to a wl-paste that came too early.
bool WaylandSession::ProgramCopied() {
  if (compositor_ != Compositor::kMutter) return true;
  return WaitUntil([&] { return ReadProtocolLog(program_log_).copies > copies_before_keys_; },
                   kAnswerTimeoutMs);
}

// On kwin, wl-paste waits for a clipboard that is empty: always under the
// timeout of Run.
QByteArray WaylandSession::Paste(const QString& type) {
  return user_.Run({QStringLiteral("wl-paste"), QStringLiteral("-n"), QStringLiteral("-t"), type});
}

QStringList WaylandSession::PasteTypes() {
  return QString::fromUtf8(user_.Run({QStringLiteral("wl-paste"), QStringLiteral("-l")}))
      .split(u'\n', Qt::SkipEmptyParts);
}

// wl-copy returns once the compositor has its copy, and keeps serving it
// from the background until the session ends.
void WaylandSession::Copy(const QString& text) {
  user_.Run({QStringLiteral("wl-copy"), QStringLiteral("--"), text});
}

bool WaylandSession::PasteIntoTextBox(const QString& text) {
  // Given on its standard input, as a text can be longer than an argument.
  std::unique_ptr<QProcess> copy = user_.Launch(QStringLiteral("wl-copy"), {});
  copy->write(text.toUtf8());
  copy->closeWriteChannel();
  if (!copy->waitForFinished(kAnswerTimeoutMs)) return false;
  if (compositor_ != Compositor::kSway) return Keys({QStringLiteral("Control_L+v")});
  // wtype holds a modifier with -M, not as part of a key's name.
  std::unique_ptr<QProcess> wtype = user_.Launch(
      QStringLiteral("wtype"), {QStringLiteral("-k"), QStringLiteral("Shift_L"),
                                QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("-k"),
                                QStringLiteral("v"), QStringLiteral("-m"), QStringLiteral("ctrl")});
  return wtype->waitForFinished(kAnswerTimeoutMs) && wtype->exitCode() == 0;
}

std::unique_ptr<QProcess> WaylandSession::Launch(const QString& program,
                                                 const QStringList& arguments) {
  return user_.Launch(program, arguments);
}

}  // namespace velunari::e2e
