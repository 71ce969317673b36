#include "input_method_session.h"

#include <pwd.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>
#include <csignal>

namespace velunari::e2e {
namespace {

constexpr int kStartTimeoutMs = 15000;

// Mozc's own list of engines is part of this file: writing the switch alone
// would leave IBus with no Mozc engine at all.
constexpr char kIbusMozcConfig[] =
    "engines {\n  name : \"mozc-jp\"\n  longname : \"Mozc\"\n  layout : \"default\"\n"
    "  rank : 80\n}\nactive_on_launch: True\n";

// One group with the US layout and Mozc, Mozc the one switched on.
constexpr char kFcitxProfile[] =
    "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n\n"
    "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
    "[Groups/0/Items/1]\nName=mozc\nLayout=\n\n"
    "[GroupOrder]\n0=Default\n";

bool RunningAsRoot() { return geteuid() == 0; }

bool WriteFile(const QString& path, const QByteArray& contents) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Everything below the home belongs to the session's user.
bool HandOver(const QString& home, uid_t uid, gid_t gid) {
  if (chown(QFile::encodeName(home).constData(), uid, gid) != 0) return false;
  QDirIterator entries(home, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    if (chown(QFile::encodeName(entries.next()).constData(), uid, gid) != 0) return false;
  }
  return true;
}

// The processes whose environment names this home: all that the session
// started, those that detached from it included (mozc_server does).
QList<pid_t> ProcessesOfHome(const QString& home) {
  const QByteArray entry = "HOME=" + QFile::encodeName(home);
  QList<pid_t> found;
  for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t pid = name.toInt(&number);
    if (!number || pid == getpid()) continue;
    QFile environ(QStringLiteral("/proc/%1/environ").arg(name));
    if (!environ.open(QIODevice::ReadOnly)) continue;
    if (environ.readAll().split('\0').contains(entry)) found << pid;
  }
  return found;
}

bool WaitUntil(const std::function<bool()>& condition, int timeout_ms, int poll_ms = 100) {
  const QDeadlineTimer deadline(timeout_ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(poll_ms);
  }
  return true;
}

}  // namespace

InputMethodSession::InputMethodSession(InputMethod method) : method_(method) {
  if (!x_.ok()) {
    Fail(x_.error());
    return;
  }
  if (PrepareHome() && StartBus() && StartFramework() && StartProgram()) WaitUntilConverting();
}

InputMethodSession::~InputMethodSession() {
  if (!home_.isValid()) return;
  // Each process the session started, found by its PID, and nothing else.
  for (int round = 0; round < 20; ++round) {
    const QList<pid_t> left = ProcessesOfHome(home_.path());
    if (left.isEmpty()) break;
    for (const pid_t pid : left) kill(pid, round == 0 ? SIGTERM : SIGKILL);
    QThread::msleep(50);
  }
  for (QProcess* process : {framework_.get(), bus_.get()}) {
    if (process != nullptr) process->waitForFinished(1000);
  }
}

void InputMethodSession::Fail(const QString& why) {
  if (error_.isEmpty()) error_ = why;
}

QByteArray InputMethodSession::Client(const QStringList& command, int timeout_ms) {
  return x_.Run(command, {}, timeout_ms);
}

bool InputMethodSession::PrepareHome() {
  if (!home_.isValid()) {
    Fail(QStringLiteral("no temporary home: ") + home_.errorString());
    return false;
  }
  const QString home = home_.path();
  const bool written =
      method_ == InputMethod::Fcitx5
          ? WriteFile(home + QStringLiteral("/.config/fcitx5/profile"), kFcitxProfile)
          : WriteFile(home + QStringLiteral("/.config/mozc/ibus_config.textproto"),
                      kIbusMozcConfig);
  QDir().mkpath(home + QStringLiteral("/runtime"));
  QFile::setPermissions(home + QStringLiteral("/runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (!written) {
    Fail(QStringLiteral("could not write the input method's settings in ") + home);
    return false;
  }

  if (RunningAsRoot()) {
    // Mozc's server exits at once when run as root.
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || !HandOver(home, nobody->pw_uid, nobody->pw_gid)) {
      Fail(QStringLiteral("could not hand the session's home to the user nobody"));
      return false;
    }
    prefix_ = {QStringLiteral("setpriv"),
               QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
               QStringLiteral("--regid=%1").arg(nobody->pw_gid),
               QStringLiteral("--clear-groups"),
               QStringLiteral("--pdeathsig"),
               QStringLiteral("KILL"),
               QStringLiteral("--")};
  }

  environment_.insert(QStringLiteral("HOME"), home);
  environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  environment_.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
  environment_.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
  environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
  environment_.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
  environment_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  environment_.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
  environment_.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
  const bool fcitx = method_ == InputMethod::Fcitx5;
  environment_.insert(QStringLiteral("QT_IM_MODULE"),
                      fcitx ? QStringLiteral("fcitx") : QStringLiteral("ibus"));
  environment_.insert(QStringLiteral("XMODIFIERS"),
                      fcitx ? QStringLiteral("@im=fcitx") : QStringLiteral("@im=ibus"));
  x_.SetClients(prefix_, environment_);
  return true;
}

bool InputMethodSession::StartBus() {
  bus_ = x_.Launch(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
  QByteArray address;
  WaitUntil(
      [&] {
        bus_->waitForReadyRead(50);
        address += bus_->readAllStandardOutput();
        return address.endsWith('\n') || bus_->state() == QProcess::NotRunning;
      },
      kStartTimeoutMs, 0);
  if (!address.endsWith('\n')) {
    Fail(QStringLiteral("the D-Bus session did not start: ") + bus_->readAllStandardError());
    return false;
  }
  environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                      QString::fromUtf8(address.trimmed()));
  x_.SetClients(prefix_, environment_);
  return true;
}

bool InputMethodSession::StartFramework() {
  if (method_ == InputMethod::Fcitx5) {
    framework_ = x_.Launch(QStringLiteral("fcitx5"), {});
    // fcitx5-remote prints the state of the focused input once fcitx5 is
    // on the bus.
    if (!WaitUntil([&] { return !Client({QStringLiteral("fcitx5-remote")}).isEmpty(); },
                   kStartTimeoutMs)) {
      Fail(QStringLiteral("fcitx5 did not come up on the session bus: ") +
           framework_->readAllStandardError().right(2000));
      return false;
    }
    return true;
  }

  framework_ = x_.Launch(QStringLiteral("ibus-daemon"),
                         {QStringLiteral("--panel=disable"), QStringLiteral("--xim=false")});
  // The daemon answers before it has loaded its engines; Mozc's is there
  // once it can be made the engine.
  const bool mozc = WaitUntil(
      [&] {
        Client({QStringLiteral("ibus"), QStringLiteral("engine"), QStringLiteral("mozc-jp")});
        return Client({QStringLiteral("ibus"), QStringLiteral("engine")}).trimmed() == "mozc-jp";
      },
      kStartTimeoutMs);
  if (!mozc) {
    Fail(QStringLiteral("IBus did not take the Mozc engine: ") +
         framework_->readAllStandardError().right(2000));
    return false;
  }
  return true;
}

bool InputMethodSession::StartProgram() {
  if (!x_.StartProgram(QStringLiteral(VELUNARI_BINARY), {}, QStringLiteral("^Velunari$"))) {
    Fail(x_.error());
    return false;
  }
  return true;
}

// The program joins the input method a moment after its window shows. Until
// it has, typed letters arrive as they are; then "a" and Return give あ,
// which ＧＯ copies (and empties the box for the test).
bool InputMethodSession::WaitUntilConverting() {
  const QByteArray kana = "<FONT COLOR=#0F0000>あ</FONT>";
  const QByteArray letter = "<FONT COLOR=#0F0000>a</FONT>";
  const bool converting = WaitUntil(
      [&] {
        x_.Click(kTextBox);
        if (method_ == InputMethod::Fcitx5) {
          Client({QStringLiteral("fcitx5-remote"), QStringLiteral("-o")});
        }
        TypeRomaji(QStringLiteral("a"));
        x_.Key(QStringLiteral("Return"));
        x_.Click(kGoButton);
        QByteArray copied;
        WaitUntil(
            [&] {
              copied = x_.Clipboard();
              return copied == kana || copied == letter;
            },
            2000, 20);
        return copied == kana;
      },
      kStartTimeoutMs, 200);
  if (!converting) {
    Fail(
        QStringLiteral("typed romaji never became kana: the program did not join the input "
                       "method"));
  }
  x_.Click(kTextBox);
  return converting;
}

void InputMethodSession::TypeRomaji(const QString& romaji) {
  Client({QStringLiteral("xdotool"), QStringLiteral("type"), QStringLiteral("--delay"),
          QStringLiteral("80"), romaji});
}

}  // namespace velunari::e2e
