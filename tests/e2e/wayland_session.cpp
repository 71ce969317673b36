#include "wayland_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointF>
#include <QRegularExpression>
#include <QSize>
#include <cerrno>
#include <cmath>
#include <vector>

#include "how_it_ended.h"
#include "processes.h"
#include "velunari_version.h"

namespace velunari::e2e {
namespace {

constexpr int kStartTimeoutMs = 15000;
constexpr int kAnswerTimeoutMs = 10000;
// The socket mutter and kwin are told to make in the runtime folder.
constexpr char kDisplay[] = "wayland-velunari";
// The size of each compositor's screen; on GNOME Shell at scale 2, one
// large enough for mutter to offer that scale (a logical 800 × 600).
constexpr QSize kScreen{1024, 768};
constexpr QSize kLargeScreen{1600, 1200};
// The client area, in pixels at scale 1.
constexpr QSize kClientArea{335, 79};

constexpr char kSwayConfig[] =
    "output HEADLESS-1 resolution 1024x768\n"
    "xwayland disable\n";

// mutter reads the monitor's scale from the user's monitors.xml, where GNOME's
// display settings write it.
QByteArray MonitorsXml(int scale) {
  return "<monitors version=\"2\">\n  <configuration>\n    <logicalmonitor>\n"
         "      <x>0</x>\n      <y>0</y>\n      <scale>" +
         QByteArray::number(scale) +
         "</scale>\n      <primary>yes</primary>\n      <monitor>\n        <monitorspec>\n"
         "          <connector>Meta-0</connector>\n          <vendor>MetaVendor</vendor>\n"
         "          <product>MetaVirtualMonitor</product>\n          <serial>0x00</serial>\n"
         "        </monitorspec>\n        <mode>\n          <width>" +
         QByteArray::number(kLargeScreen.width()) + "</width>\n          <height>" +
         QByteArray::number(kLargeScreen.height()) +
         "</height>\n          <rate>60.000</rate>\n        </mode>\n      </monitor>\n"
         "    </logicalmonitor>\n  </configuration>\n</monitors>\n";
}

// The folder of X11's sockets, for XWayland's, as a booted system has it
// (systemd-tmpfiles): writable by all, sticky. mutter 48 makes it under
// the session user's umask where there is none, and then refuses it to the
// next session of that user as not writable.
bool EnsureX11SocketFolder() {
  constexpr char kFolder[] = "/tmp/.X11-unix";
  if (::mkdir(kFolder, 01777) != 0 && errno != EEXIST) return false;
  struct stat folder {};
  if (::lstat(kFolder, &folder) != 0) return false;
  if ((folder.st_mode & 01777) == 01777) return true;
  return folder.st_uid == ::geteuid() && ::chmod(kFolder, 01777) == 0;
}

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

// A line of libwayland's protocol log (WAYLAND_DEBUG): "[milliseconds] ",
// from libwayland 1.23 on the name of the event queue in braces, then the
// message, a request after "-> ". Objects are named "interface@id", from
// 1.23 on "interface#id". What follows a line's start in each pattern below.
constexpr char kProtocolLine[] = R"(^\[\s*\d+\.\d+\]\s+(?:\{[^}]*\}\s+)?)";
constexpr char kRequest[] = R"(->\s*)";
constexpr char kId[] = R"([@#]\d+)";

QRegularExpression ProtocolPattern(const QString& message) {
  return QRegularExpression(QLatin1String(kProtocolLine) + message);
}

bool IsProtocolLine(const QByteArray& line) {
  static const QRegularExpression protocol = ProtocolPattern({});
  return protocol.match(QString::fromUtf8(line)).hasMatch();
}

// What a program's protocol log shows of its keyboard, pointer, clipboard
// and window.
struct ProtocolLog {
  bool entered = false;            // its window got the keyboard at some time
  bool focused = false;            // and has it still
  int keys = 0;                    // keys pressed and released in its window
  int buttons = 0;                 // pointer buttons pressed and released there
  int copies = 0;                  // times it took the clipboard
  std::optional<QPointF> pointer;  // where the pointer is on its surface
  QSize window;                    // the window's size, its own title bar and frame included
};

ProtocolLog ReadProtocolLog(const QString& path) {
  static const QRegularExpression message = ProtocolPattern(
      QStringLiteral(R"((?:(wl_keyboard|wl_pointer)%1\.(enter|leave|key|motion|button)\((.*)\)$|)"
                     R"(%2(wl_data_device)%1\.set_selection\(wl_data_source%1|)"
                     R"(%2xdg_surface%1\.(set_window_geometry)\(-?\d+, -?\d+, (\d+), (\d+)\)$))")
          .arg(QLatin1String(kId), QLatin1String(kRequest)));
  static const QRegularExpression number(QStringLiteral(R"(-?\d+(?:\.\d+)?)"));
  ProtocolLog log;
  for (const QByteArray& line : ReadFile(path).split('\n')) {
    const QRegularExpressionMatch match = message.match(QString::fromUtf8(line));
    if (!match.hasMatch()) continue;
    if (!match.captured(4).isEmpty()) {
      ++log.copies;
      continue;
    }
    if (!match.captured(5).isEmpty()) {
      log.window = QSize(match.captured(6).toInt(), match.captured(7).toInt());
      continue;
    }
    const QString event = match.captured(2);
    QStringList arguments;
    for (const QRegularExpressionMatch& argument : number.globalMatch(match.captured(3))) {
      arguments << argument.captured();
    }
    if (match.captured(1) == QLatin1String("wl_keyboard")) {
      if (event == QLatin1String("key")) {
        ++log.keys;
      } else if (event != QLatin1String("motion") && event != QLatin1String("button")) {
        log.focused = event == QLatin1String("enter");
        log.entered = log.entered || log.focused;
      }
    } else if (event == QLatin1String("button")) {
      ++log.buttons;
    } else if (event == QLatin1String("leave")) {
      log.pointer.reset();
    } else if (arguments.size() >= 3) {
      // enter(serial, surface, x, y) and motion(time, x, y): the last two.
      log.pointer =
          QPointF(arguments.at(arguments.size() - 2).toDouble(), arguments.constLast().toDouble());
    }
  }
  return log;
}

// Where the client area lies in the program's surface: inside the title bar
// and frame Qt draws itself where the compositor draws none, at the bottom
// with a frame as wide on each side as below.
QPoint ClientOrigin(QSize window) {
  if (!window.isValid()) return {};
  const int side = (window.width() - kClientArea.width()) / 2;
  return {side, window.height() - kClientArea.height() - side};
}

}  // namespace

WaylandSession::WaylandSession(Compositor compositor, int scale,
                               std::optional<InputMethod> input_method, bool xwayland)
    : compositor_(compositor) {
  if (!ok()) return;
  // As each desktop's session names itself.
  QProcessEnvironment& environment = user_.environment();
  environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
  environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"),
                     compositor_ == Compositor::kSway   ? QStringLiteral("sway")
                     : compositor_ == Compositor::kKwin ? QStringLiteral("KDE")
                                                        : QStringLiteral("GNOME"));
  // The input methods that the desktop starts itself read Mozc's settings
  // as they start.
  const bool desktops_own =
      input_method &&
      ((compositor_ == Compositor::kKwin && *input_method == InputMethod::Fcitx5) ||
       (compositor_ == Compositor::kGnomeShell && *input_method == InputMethod::IBus));
  if (desktops_own && !SetUpMozc(user_, *input_method)) return;
  if (!InstallDesktopEntry()) return;
  bool started = false;
  switch (compositor_) {
    case Compositor::kSway:
      started = StartSway();
      break;
    case Compositor::kMutter:
      started = StartMutter(xwayland);
      break;
    case Compositor::kGnomeShell:
      started = StartGnomeShell(scale, desktops_own);
      break;
    case Compositor::kKwin:
      started = StartKwin(desktops_own);
      break;
  }
  if (!started || !input_method) return;
  if (!desktops_own) {
    StartInputMethod(user_, *input_method);
  } else if (*input_method == InputMethod::IBus) {
    UseMozcInIBus(user_);
  } else {
    WaitForFcitx5(user_);
  }
}

// The program ends first (SIGTERM, as at a logout); the user session ends
// everything else.
WaylandSession::~WaylandSession() { EndProgram(); }

void WaylandSession::EndProgram() {
  if (program_ && program_->state() != QProcess::NotRunning) {
    program_->terminate();
    if (!program_->waitForFinished(5000)) program_->kill();
    program_->waitForFinished();
  }
  // The window's process left serving the markup.
  if (StillRunning(window_pid_)) {
    ::kill(static_cast<pid_t>(window_pid_), SIGTERM);
    WaitUntil([&] { return !StillRunning(window_pid_); }, 5000);
  }
}

QString WaylandSession::Log(const QString& name) const {
  return user_.home() + u'/' + name + QStringLiteral(".log");
}

QString WaylandSession::LogTail(const QString& name) const {
  return QString::fromUtf8(ReadFile(Log(name)).right(2000));
}

// The program as its package installs it, for the desktop to find its name
// and icon.
bool WaylandSession::InstallDesktopEntry() {
  QByteArray entry = ReadFile(QStringLiteral(VELUNARI_DESKTOP_ENTRY));
  // GLib lists an entry only when its program is there.
  entry.replace("\nExec=velunari\n", "\nExec=" + QFile::encodeName(VELUNARI_BINARY) + '\n');
  return user_.WriteFile(QStringLiteral(".local/share/applications/" VELUNARI_APP_ID ".desktop"),
                         entry) &&
         user_.WriteFile(QStringLiteral(".local/share/icons/hicolor/32x32/apps/velunari.png"),
                         ReadFile(QStringLiteral(VELUNARI_ICON)));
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
  if (!user_.StartBus() || !user_.WriteFile(QStringLiteral("sway.conf"), kSwayConfig)) return false;
  QProcessEnvironment& environment = user_.environment();
  environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
  environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
  environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
  QProcess* sway = user_.StartDaemon(
      QStringLiteral("sway"), {QStringLiteral("-c"), user_.home() + "/sway.conf"}, Log("sway"));
  compositor_process_ = sway;
  compositor_log_ = Log("sway");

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
  return StartInputClient(QStringLiteral(VELUNARI_SWAY_INPUT_CLIENT));
}

// GNOME's settings, for mutter and GNOME Shell, in a file of the session's
// own. Keys go to them as separate calls for the press and the release, and
// on a busy machine a release can come after the delay at which the program
// would repeat the key itself (a Tab twice moves the focus past ＧＯ): the
// keyboard does not repeat.
const QByteArray kGnomeSettings = "[org/gnome/desktop/peripherals/keyboard]\nrepeat=false\n";

bool WaylandSession::WriteGnomeSettings(const QByteArray& settings) {
  user_.environment().insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
  return user_.WriteFile(QStringLiteral(".config/glib-2.0/settings/keyfile"), settings);
}

// mutter 43, as GNOME runs it without a display: it aborts without a
// session bus of its own. It has no virtual keyboard protocol; keys go
// through its remote desktop interface instead.
bool WaylandSession::StartMutter(bool xwayland) {
  if (!user_.StartBus() || !WriteGnomeSettings(kGnomeSettings)) return false;
  compositor_log_ = Log("mutter");
  QStringList arguments{QStringLiteral("--headless"),        QStringLiteral("--wayland"),
                        QStringLiteral("--virtual-monitor"), QStringLiteral("1024x768"),
                        QStringLiteral("--wayland-display"), QLatin1String(kDisplay)};
  if (!xwayland) arguments << QStringLiteral("--no-x11");
  if (xwayland && !EnsureX11SocketFolder()) {
    user_.Fail(QStringLiteral("/tmp/.X11-unix is not a folder all may write, for XWayland"));
    return false;
  }
  QProcess* mutter = compositor_process_ =
      user_.StartDaemon(QStringLiteral("mutter"), arguments, Log("mutter"));
  if (!WaitForDisplay(mutter, QLatin1String(kDisplay)) ||
      (xwayland && !WaitForX11(Log("mutter")))) {
    user_.Fail(QStringLiteral("mutter did not start: ") + mutter->errorString() + u'\n' +
               LogTail("mutter"));
    return false;
  }
  return StartInputClient(QStringLiteral(VELUNARI_MUTTER_INPUT_CLIENT));
}

// gnome-shell 43 as a GNOME session runs it, with XWayland for X11 programs
// and GNOME's X settings daemon telling them the scale. Besides
// its session bus the shell wants a system bus (a second bus will do), and
// it starts in the overview, where no window gets the keyboard.
bool WaylandSession::StartGnomeShell(int scale, bool mozc) {
  const QSize screen = scale == 1 ? kScreen : kLargeScreen;
  // New windows in the
  // middle of the screen (see ClickByRelativeMotion), and Mozc as the input
  // source when there is to be one, as a Japanese user adds it.
  QByteArray settings = kGnomeSettings + "[org/gnome/mutter]\ncenter-new-windows=true\n";
  if (mozc) settings += "[org/gnome/desktop/input-sources]\nsources=[('ibus', 'mozc-jp')]\n";
  if (!user_.StartBus() || !user_.StartBus(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS")) ||
      !WriteGnomeSettings(settings) ||
      (scale != 1 &&
       !user_.WriteFile(QStringLiteral(".config/monitors.xml"), MonitorsXml(scale)))) {
    return false;
  }
  if (!EnsureX11SocketFolder()) {
    user_.Fail(QStringLiteral("/tmp/.X11-unix is not a folder all may write, for XWayland"));
    return false;
  }
  compositor_log_ = Log("gnome-shell");
  QProcess* shell = compositor_process_ =
      user_.StartDaemon(QStringLiteral("gnome-shell"),
                        {QStringLiteral("--headless"), QStringLiteral("--wayland"),
                         QStringLiteral("--virtual-monitor"),
                         QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
                         QStringLiteral("--wayland-display"), QLatin1String(kDisplay)},
                        Log("gnome-shell"));
  if (!WaitForDisplay(shell, QLatin1String(kDisplay)) || !WaitForX11(Log("gnome-shell"))) {
    user_.Fail(QStringLiteral("gnome-shell did not start: ") + shell->errorString() + u'\n' +
               LogTail("gnome-shell"));
    return false;
  }
  if (!StartInputClient(QStringLiteral(VELUNARI_MUTTER_INPUT_CLIENT))) return false;
  // The shell shows its overview as its start-up ends, which it then logs;
  // the property reads false once the overview has gone.
  const auto overview = [&](const QString& method, const QStringList& value) {
    return user_
        .Run(QStringList{QStringLiteral("gdbus"), QStringLiteral("call"),
                         QStringLiteral("--session"), QStringLiteral("--dest"),
                         QStringLiteral("org.gnome.Shell"), QStringLiteral("--object-path"),
                         QStringLiteral("/org/gnome/Shell"), QStringLiteral("--method"),
                         QStringLiteral("org.freedesktop.DBus.Properties.") + method,
                         QStringLiteral("org.gnome.Shell"), QStringLiteral("OverviewActive")} +
             value)
        .trimmed();
  };
  const bool started =
      WaitUntil([&] { return ReadFile(Log("gnome-shell")).contains("GNOME Shell started at"); },
                kStartTimeoutMs);
  if (!started || !WaitUntil(
                      [&] {
                        overview(QStringLiteral("Set"), {QStringLiteral("<false>")});
                        return overview(QStringLiteral("Get"), {}) == "(<false>,)";
                      },
                      kStartTimeoutMs, 100)) {
    user_.Fail(QStringLiteral("GNOME Shell would not leave its overview: ") +
               LogTail("gnome-shell"));
    return false;
  }
  user_.StartDaemon(QStringLiteral("/usr/libexec/gsd-xsettings"), {}, Log("gsd-xsettings"));
  // (xprop writes the tab as \t.)
  const QByteArray dpi = "Xft.dpi:\\t" + QByteArray::number(96 * scale);
  if (!WaitUntil(
          [&] {
            return user_
                .Run({QStringLiteral("xprop"), QStringLiteral("-root"),
                      QStringLiteral("RESOURCE_MANAGER")})
                .contains(dpi);
          },
          kStartTimeoutMs)) {
    user_.Fail(QStringLiteral("GNOME's X settings daemon did not set ") + QString::fromUtf8(dpi) +
               u'\n' + LogTail("gsd-xsettings"));
    return false;
  }
  return true;
}

bool WaylandSession::WaitForX11(const QString& log) {
  static const QRegularExpression display(QStringLiteral("Using public X11 display (:\\d+)"));
  QString name;
  WaitUntil(
      [&] {
        name = display.match(QString::fromUtf8(ReadFile(log))).captured(1);
        return !name.isEmpty();
      },
      kStartTimeoutMs);
  const QDir runtime(user_.environment().value(QStringLiteral("XDG_RUNTIME_DIR")));
  const QString authority =
      runtime.entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden)
          .value(0);
  if (name.isEmpty() || authority.isEmpty()) return false;
  user_.environment().insert(QStringLiteral("DISPLAY"), name);
  user_.environment().insert(QStringLiteral("XAUTHORITY"), runtime.filePath(authority));
  return true;
}

// kwin_wayland (5.27, 6.3) in a window of an X server of the session's own
// (Xvfb), where the screen kwin draws can be read on any release: kwin 6.3's
// virtual backend draws without OpenGL, and so without its screenshot
// interface. kwin offers its fake input and window management to the tests'
// client when told to check no permissions (kwin 6 finds the desktop entries
// that would grant them only through a cache that Plasma builds); what the
// program uses, data control among it, it offers to any client either way.
bool WaylandSession::StartKwin(bool own_input_method) {
  const QString client = QStringLiteral(VELUNARI_KWIN_INPUT_CLIENT);
  if (!user_.StartBus()) return false;
  if (!EnsureX11SocketFolder()) {
    user_.Fail(QStringLiteral("/tmp/.X11-unix is not a folder all may write, for Xvfb"));
    return false;
  }
  QProcess* server = user_.StartDaemon(
      QStringLiteral("Xvfb"),
      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
       QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()),
       QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
  QByteArray number;
  WaitUntil(
      [&] {
        server->waitForReadyRead(50);
        number += server->readAllStandardOutput();
        return number.endsWith('\n') || server->state() == QProcess::NotRunning;
      },
      kStartTimeoutMs, 0);
  if (!number.endsWith('\n')) {
    user_.Fail(QStringLiteral("Xvfb, for kwin's screen, did not start: ") +
               server->readAllStandardError());
    return false;
  }
  kwin_screen_ = u':' + QString::fromLatin1(number.trimmed());
  QStringList arguments{QStringLiteral("--x11-display"),   kwin_screen_,
                        QStringLiteral("--no-lockscreen"), QStringLiteral("--socket"),
                        QLatin1String(kDisplay),           QStringLiteral("--width"),
                        QString::number(kScreen.width()),  QStringLiteral("--height"),
                        QString::number(kScreen.height())};
  if (own_input_method) arguments << QStringLiteral("--inputmethod") << QStringLiteral("fcitx5");
  QProcessEnvironment& environment = user_.environment();
  environment.insert(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
  compositor_log_ = Log("kwin");
  QProcess* kwin = compositor_process_ =
      user_.StartDaemon(QStringLiteral("kwin_wayland"), arguments, Log("kwin"));
  bool started = WaitForDisplay(kwin, QLatin1String(kDisplay));
  const QString why = kwin->errorString() + u'\n' + LogTail("kwin");
  // Debian's binary carries the file capability cap_sys_resource, which a
  // container may refuse to grant at exec; a plain copy runs without it.
  const QString copy = user_.home() + QStringLiteral("/kwin_wayland");
  if (!started && why.contains(QLatin1String("Operation not permitted")) &&
      QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), copy)) {
    kwin = compositor_process_ = user_.StartDaemon(copy, arguments, Log("kwin"));
    started = WaitForDisplay(kwin, QLatin1String(kDisplay));
    if (!started) {
      user_.Fail(QStringLiteral("kwin_wayland (a copy without its file capability, as ") + why +
                 QStringLiteral(") did not start: ") + kwin->errorString() + u'\n' +
                 LogTail("kwin"));
      return false;
    }
  }
  environment.remove(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"));
  if (!started) {
    user_.Fail(QStringLiteral("kwin_wayland did not start: ") + why);
    return false;
  }
  return StartInputClient(client);
}

// The client for the compositor's input runs for the whole session and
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
  // The program's own protocol log tells when its window has the keyboard,
  // which keys reached it, where the pointer is and when it took the
  // clipboard: mutter cannot be asked about windows.
  QProcessEnvironment& environment = user_.environment();
  environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
  if (!platform.isEmpty()) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  program_ = user_.Launch(QStringLiteral(VELUNARI_BINARY), {}, program_log_);
  // Both for this program alone: what the session starts next chooses its own.
  environment.remove(QStringLiteral("WAYLAND_DEBUG"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  // The window's program is started at once, or the program ends.
  window_pid_ = -1;
  WaitUntil(
      [&] {
        window_pid_ = WindowProcessOf(program_->processId());
        return window_pid_ != 0 || program_->state() == QProcess::NotRunning ||
               program_->waitForFinished(0);
      },
      kStartTimeoutMs);
  program_on_x11_ = false;
  if (!WaitUntil([&] { return Window().value(QStringLiteral("focused")).toBool(); },
                 kStartTimeoutMs)) {
    const QString state = ProgramRunning()
                              ? QStringLiteral("it still runs")
                              : QStringLiteral("it ended with ") + HowItEnded(*program_);
    const QString windows = compositor_ == Compositor::kGnomeShell
                                ? QStringLiteral(" (GNOME Shell lists %1)")
                                      .arg(QString::fromUtf8(Ask(QStringLiteral("windows"))))
                                : QString();
    user_.Fail(
        QStringLiteral("no focused window of the program appeared (%1)%2: ").arg(state, windows) +
        ProgramMessages().join(u'\n') + CompositorEnded());
    return false;
  }
  program_on_x11_ = Window().value(QStringLiteral("x11")).toBool();
  x11_window_.clear();
  if (program_on_x11_) {
    // The window of this process (--all: xdotool takes any one condition
    // otherwise) and of the program's class, WM_CLASS: GNOME draws X11
    // frames in windows of its own, which carry the caption too.
    x11_window_ = user_
                      .Run({QStringLiteral("xdotool"), QStringLiteral("search"),
                            QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--pid"), QString::number(window_pid_),
                            QStringLiteral("--class"), QStringLiteral("^Velunari$")})
                      .trimmed();
  }
  return true;
}

// The compositor's input method sets itself up for the text box as it
// answers the program's enable with its modifiers.
bool WaylandSession::CompositorInputMethodReady() {
  static const QRegularExpression text_input =
      ProtocolPattern(QStringLiteral(R"((%1)?zwp_text_input_v2%2\.(enable|modifiers_map)\()")
                          .arg(QLatin1String(kRequest), QLatin1String(kId)));
  bool enabled = false;
  bool ready = false;
  bool set_up_before = false;
  for (const QByteArray& line : ReadFile(program_log_).split('\n')) {
    const QRegularExpressionMatch match = text_input.match(QString::fromUtf8(line));
    if (!match.hasMatch()) continue;
    if (!match.captured(1).isEmpty()) {
      enabled = true;
      set_up_before = set_up_before || ready;
      ready = false;
    } else {
      ready = enabled;
    }
  }
  return !enabled || ready || set_up_before;
}

QString WaylandSession::CompositorEnded() {
  if (compositor_process_ == nullptr || !compositor_process_->waitForFinished(0)) return {};
  return QStringLiteral("\nThe compositor ended with %1, having written: ")
             .arg(HowItEnded(*compositor_process_)) +
         QString::fromUtf8(ReadFile(compositor_log_).right(3000));
}

bool WaylandSession::ProgramRunning() {
  if (program_ && program_->state() != QProcess::NotRunning) program_->waitForFinished(0);
  return StillRunning(window_pid_);
}

QStringList WaylandSession::ProgramMessages() {
  QStringList messages;
  for (const QByteArray& line : ReadFile(program_log_).split('\n')) {
    if (!line.isEmpty() && !IsProtocolLine(line)) messages << QString::fromUtf8(line);
  }
  return messages;
}

QJsonObject WaylandSession::SwayWindow() {
  return FindWindow(
      QJsonDocument::fromJson(Sway({QStringLiteral("-t"), QStringLiteral("get_tree")})).object(),
      window_pid_);
}

QJsonObject WaylandSession::Window() {
  const qint64 pid = window_pid_;
  switch (compositor_) {
    case Compositor::kSway:
      return SwayWindow();
    case Compositor::kKwin:
      return QJsonDocument::fromJson(Ask(QStringLiteral("window %1").arg(pid))).object();
    case Compositor::kGnomeShell: {
      // One program runs at a time: its window is the one of its title. The
      // shell names the entry by its file.
      for (const QJsonValue each :
           QJsonDocument::fromJson(Ask(QStringLiteral("windows"))).array()) {
        QJsonObject window = each.toObject();
        if (window.value(QStringLiteral("title")).toString() != QLatin1String("Velunari")) continue;
        window.insert(QStringLiteral("app_id"), window.value(QStringLiteral("app_id"))
                                                    .toString()
                                                    .remove(QRegularExpression("\\.desktop$")));
        return window;
      }
      return {};
    }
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
    Sway({QStringLiteral("[pid=%1] kill").arg(window_pid_)});
    return;
  }
  // The compositor's own shortcut for the focused window's close box.
  SendKeys(QStringLiteral("keys Alt_L+F4"), false);
}

// On sway wtype types beyond the US keys, each run a new virtual keyboard
// with a layout of its own, whose first key can be lost: a Shift goes first.
bool WaylandSession::Type(const QString& text) {
  bool ascii = true;
  for (const QChar character : text) ascii = ascii && character.unicode() < 0x80;
  if (compositor_ != Compositor::kSway || ascii) {
    return SendKeys(QStringLiteral("type ") + text, true);
  }
  std::unique_ptr<QProcess> wtype = user_.Launch(
      QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("100"), QStringLiteral("-k"),
                                QStringLiteral("Shift_L"), text});
  return wtype->waitForFinished(kAnswerTimeoutMs) && wtype->exitCode() == 0;
}

bool WaylandSession::Keys(const QStringList& keys) {
  return SendKeys(QStringLiteral("keys ") + keys.join(u' '), true);
}

std::optional<int> WaylandSession::TypeWherever(const QString& text) {
  const QByteArray answer = Ask(QStringLiteral("type ") + text);
  if (!answer.startsWith("ok ")) return std::nullopt;
  return answer.mid(3).toInt();
}

int WaylandSession::KeysReached() { return ReadProtocolLog(program_log_).keys; }

// For an X11 program, once XWayland has given its window the X11 focus too
// (after GNOME Shell's), where keys go.
bool WaylandSession::ProgramFocused() {
  if (!program_on_x11_) return ReadProtocolLog(program_log_).focused;
  return !x11_window_.isEmpty() &&
         user_.Run({QStringLiteral("xdotool"), QStringLiteral("getwindowfocus")}).trimmed() ==
             x11_window_;
}

// On mutter and GNOME Shell, every wl-paste and wl-copy maps a window of
// its own and takes the keyboard for a moment; mutter gives it back once
// that window has gone. So keys wait until the program has the keyboard
// again, and the call returns only once they reached it: a wl-paste started
// earlier would take keys that were meant for the window. (Keys for an X11
// program have reached XWayland when mutter has taken them.)
bool WaylandSession::SendKeys(const QString& command, bool reach_program) {
  const bool gnome = compositor_ == Compositor::kMutter || compositor_ == Compositor::kGnomeShell;
  if (!gnome || program_ == nullptr) return Ask(command).startsWith("ok ");
  if (!WaitUntil([&] { return ProgramFocused(); }, kAnswerTimeoutMs)) {
    return Failed(QStringLiteral("the program's window did not get the keyboard back"));
  }
  NoteClipboard();
  const ProtocolLog before = ReadProtocolLog(program_log_);
  const QByteArray answer = Ask(command);
  if (!answer.startsWith("ok ")) return Failed(QStringLiteral("mutter took no keys: ") + answer);
  if (!reach_program || program_on_x11_) return true;
  const int strokes = answer.mid(3).toInt();
  return WaitUntil([&] { return ReadProtocolLog(program_log_).keys >= before.keys + strokes; },
                   kAnswerTimeoutMs) ||
         Failed(QStringLiteral("the keys did not reach the program's window"));
}

// And mutter refuses a copy from a program whose window lost the keyboard
// meanwhile, to a wl-paste that came too early. An X11 program's copy shows
// on X11 first, where reading it takes no keyboard.
bool WaylandSession::ProgramCopied() {
  if (compositor_ != Compositor::kMutter && compositor_ != Compositor::kGnomeShell) return true;
  const bool copied =
      program_on_x11_
          ? WaitUntil(
                [&] {
                  const QByteArray now = X11Clipboard();
                  return !now.isEmpty() && now != x11_clipboard_before_;
                },
                kAnswerTimeoutMs)
          : WaitUntil([&] { return ReadProtocolLog(program_log_).copies > copies_before_; },
                      kAnswerTimeoutMs);
  if (copied) return true;
  return Failed(program_on_x11_ ? QStringLiteral("the program did not take the clipboard: X11's "
                                                 "holds \"%1\", as before the keys or click")
                                      .arg(QString::fromUtf8(X11Clipboard()))
                                : QStringLiteral("the program did not take the clipboard"));
}

bool WaylandSession::Failed(const QString& why) {
  failure_ = why;
  return false;
}

QByteArray WaylandSession::X11Clipboard() {
  return user_.Run({QStringLiteral("xclip"), QStringLiteral("-selection"),
                    QStringLiteral("clipboard"), QStringLiteral("-o")});
}

void WaylandSession::NoteClipboard() {
  if (program_on_x11_) {
    x11_clipboard_before_ = X11Clipboard();
  } else {
    copies_before_ = ReadProtocolLog(program_log_).copies;
  }
}

std::optional<QPoint> WaylandSession::OnScreen(QPoint at) {
  if (compositor_ == Compositor::kSway) {
    const QJsonObject window = SwayWindow();
    const QJsonObject rect = window.value(QStringLiteral("rect")).toObject();
    const QJsonObject inner = window.value(QStringLiteral("window_rect")).toObject();
    if (rect.isEmpty()) return std::nullopt;
    return QPoint(
               rect.value(QStringLiteral("x")).toInt() + inner.value(QStringLiteral("x")).toInt(),
               rect.value(QStringLiteral("y")).toInt() + inner.value(QStringLiteral("y")).toInt()) +
           at;
  }
  // kwin's frame: its title bar above the client area, as wide a border on
  // each side as below.
  const QJsonArray frame = Window().value(QStringLiteral("frame")).toArray();
  if (frame.size() != 4) return std::nullopt;
  const QSize size(frame.at(2).toInt(), frame.at(3).toInt());
  return QPoint(frame.at(0).toInt(), frame.at(1).toInt()) + ClientOrigin(size) + at;
}

bool WaylandSession::Click(QPoint at) {
  NoteClipboard();
  if (compositor_ == Compositor::kGnomeShell && program_on_x11_) {
    // XWayland takes a click through XTest itself, at a point of the X11
    // window.
    if (x11_window_.isEmpty()) return false;
    std::unique_ptr<QProcess> xdotool =
        user_.Launch(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QStringLiteral("--window"),
                      QString::fromUtf8(x11_window_), QString::number(at.x()),
                      QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    return xdotool->waitForFinished(kAnswerTimeoutMs) && xdotool->exitCode() == 0;
  }
  if (compositor_ == Compositor::kMutter) {
    return Failed(QStringLiteral("mutter alone tells nothing of where its windows are"));
  }
  if (compositor_ == Compositor::kGnomeShell) return ClickByRelativeMotion(at);
  const std::optional<QPoint> point = OnScreen(at);
  if (!point) return false;
  const QString move = compositor_ == Compositor::kSway
                           ? QStringLiteral("pointer %1 %2 %3 %4")
                                 .arg(point->x())
                                 .arg(point->y())
                                 .arg(kScreen.width())
                                 .arg(kScreen.height())
                           : QStringLiteral("pointer %1 %2").arg(point->x()).arg(point->y());
  const int buttons = ReadProtocolLog(program_log_).buttons;
  return Ask(move) == "ok" && Ask(QStringLiteral("click")) == "ok" &&
         WaitUntil([&] { return ReadProtocolLog(program_log_).buttons >= buttons + 2; },
                   kAnswerTimeoutMs);
}

// mutter moves the pointer only by steps from where it is, which the
// program's protocol log tells once it is over the window. GNOME Shell stops
// it at the screen's edges: pushed into the bottom right corner (the top left
// one would open the overview), it is then brought to the middle of the
// screen, where GNOME Shell as it is set up here puts the window.
bool WaylandSession::ClickByRelativeMotion(QPoint at) {
  ProtocolLog log = ReadProtocolLog(program_log_);
  if (!log.pointer) {
    Ask(QStringLiteral("pointer %1 %1").arg(10 * kScreen.width()));
    Ask(QStringLiteral("pointer %1 %2").arg(-kScreen.width() / 2).arg(-kScreen.height() / 2));
    WaitUntil([&] { return ReadProtocolLog(program_log_).pointer.has_value(); }, kAnswerTimeoutMs);
    log = ReadProtocolLog(program_log_);
    if (!log.pointer) return Failed(QStringLiteral("the pointer is not over the window"));
  }
  const QPointF target = QPointF(ClientOrigin(log.window) + at);
  const QPointF step = target - *log.pointer;
  if (Ask(QStringLiteral("pointer %1 %2").arg(step.x()).arg(step.y())) != "ok") return false;
  const bool there = WaitUntil(
      [&] {
        const std::optional<QPointF> pointer = ReadProtocolLog(program_log_).pointer;
        return pointer && std::abs(pointer->x() - target.x()) < 1 &&
               std::abs(pointer->y() - target.y()) < 1;
      },
      kAnswerTimeoutMs);
  return there && Ask(QStringLiteral("click")) == "ok" &&
         WaitUntil([&] { return ReadProtocolLog(program_log_).buttons >= log.buttons + 2; },
                   kAnswerTimeoutMs);
}

QImage WaylandSession::CaptureWindow(bool with_frame) {
  const QString path = user_.home() + QStringLiteral("/window.png");
  QFile::remove(path);
  switch (compositor_) {
    case Compositor::kGnomeShell:
      Ask(QStringLiteral("shot %1 ").arg(with_frame ? 1 : 0) + path);
      break;
    case Compositor::kKwin:
      return CaptureKwinWindow(with_frame);
    case Compositor::kSway: {
      const QJsonObject window = SwayWindow();
      const QJsonObject rect = window.value(QStringLiteral("rect")).toObject();
      const QJsonObject inner = window.value(QStringLiteral("window_rect")).toObject();
      const QJsonObject title_bar = window.value(QStringLiteral("deco_rect")).toObject();
      const auto value = [](const QJsonObject& object, const char* key) {
        return object.value(QLatin1String(key)).toInt();
      };
      const int left = value(rect, "x") + (with_frame ? 0 : value(inner, "x"));
      const int top = with_frame ? value(title_bar, "y") : value(rect, "y") + value(inner, "y");
      const int width = with_frame ? value(rect, "width") : value(inner, "width");
      const int bottom =
          value(rect, "y") +
          (with_frame ? value(rect, "height") : value(inner, "y") + value(inner, "height"));
      user_.Run({QStringLiteral("grim"), QStringLiteral("-g"),
                 QStringLiteral("%1,%2 %3x%4").arg(left).arg(top).arg(width).arg(bottom - top),
                 path});
      break;
    }
    case Compositor::kMutter:
      return {};
  }
  return QImage(path);
}

// kwin's screen as its X server shows it, cut to where kwin says the frame
// is, or the client area inside it. kwin draws black around windows and
// rounds the frame's corners, their edge blended into the black: what is
// darker than the frame's light outline, reached from the corners, is no
// part of the window, and made transparent, as kwin's own screenshots leave
// it.
QImage WaylandSession::CaptureKwinWindow(bool with_frame) {
  const QJsonArray frame = Window().value(QStringLiteral("frame")).toArray();
  if (frame.size() != 4) return {};
  const QRect frame_rect(frame.at(0).toInt(), frame.at(1).toInt(), frame.at(2).toInt(),
                         frame.at(3).toInt());
  const QString path = user_.home() + QStringLiteral("/screen.png");
  QFile::remove(path);
  user_.Run({QStringLiteral("env"), QStringLiteral("DISPLAY=") + kwin_screen_,
             QStringLiteral("import"), QStringLiteral("-window"), QStringLiteral("root"), path},
            kAnswerTimeoutMs);
  const QImage screen(path);
  if (screen.isNull()) return {};
  if (!with_frame) {
    return screen.copy(QRect(frame_rect.topLeft() + ClientOrigin(frame_rect.size()), kClientArea));
  }
  QImage window = screen.copy(frame_rect).convertToFormat(QImage::Format_ARGB32);
  std::vector<QPoint> around{{0, 0},
                             {window.width() - 1, 0},
                             {0, window.height() - 1},
                             {window.width() - 1, window.height() - 1}};
  while (!around.empty()) {
    const QPoint point = around.back();
    around.pop_back();
    if (!window.rect().contains(point)) continue;
    const QRgb pixel = window.pixel(point);
    if (qAlpha(pixel) != 255 || qGray(pixel) >= 160) continue;
    window.setPixel(point, qRgba(0, 0, 0, 0));
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      around.push_back(point + step);
    }
  }
  return window;
}

// On kwin, wl-paste waits for a clipboard that is empty: always under the
// timeout of Run.
QByteArray WaylandSession::Paste(const QString& type, int timeout_ms) {
  return user_.Run({QStringLiteral("wl-paste"), QStringLiteral("-n"), QStringLiteral("-t"), type},
                   timeout_ms);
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
  return copy->waitForFinished(kAnswerTimeoutMs) && PressPaste();
}

bool WaylandSession::PressPaste() {
  if (compositor_ != Compositor::kSway) return Keys({QStringLiteral("Control_L+v")});
  // wtype holds a modifier with -M, not as part of a key's name.
  std::unique_ptr<QProcess> wtype = user_.Launch(
      QStringLiteral("wtype"), {QStringLiteral("-k"), QStringLiteral("Shift_L"),
                                QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("-k"),
                                QStringLiteral("v"), QStringLiteral("-m"), QStringLiteral("ctrl")});
  return wtype->waitForFinished(kAnswerTimeoutMs) && wtype->exitCode() == 0;
}

std::unique_ptr<QProcess> WaylandSession::Launch(const QString& program,
                                                 const QStringList& arguments,
                                                 const QString& output_file) {
  return user_.Launch(program, arguments, output_file);
}

}  // namespace velunari::e2e
