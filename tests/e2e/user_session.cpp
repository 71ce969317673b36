/*
 * Sets up a throwaway home and environment, starts programs in them and ends what still runs when
 * the session is destroyed. The constructor fills the environment and, as root, a setpriv prefix;
 * Launch applies both, and StartDaemon, Run and StartBus all start their programs through it.
 * StartBus adds the address of its bus to the environment, so a program that needs the bus has to
 * be launched after it. The HOME entry is also the mark by which the destructor finds the
 * processes to end.
 */
#include "user_session.h"

#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>

namespace velunari::e2e {
namespace {

constexpr int kStartTimeoutMs = 15000;

// The processes whose environment names this home.
QList<pid_t> ProcessesOfHome(const QString& home) {
  // Entries in environ are separated by NUL and compared whole, so HOME=/tmp/a does not match a
  // process with HOME=/tmp/ab.
  const QByteArray entry = "HOME=" + QFile::encodeName(home);
  QList<pid_t> found;
  for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t pid = name.toInt(&number);
    if (!number || pid == getpid()) continue;
    QFile environ(QStringLiteral("/proc/%1/environ").arg(name));
    // A process that has ended since the listing, or that this user may not read, is passed over.
    if (!environ.open(QIODevice::ReadOnly)) continue;
    if (environ.readAll().split('\0').contains(entry)) found << pid;
  }
  return found;
}

}  // namespace

UserSession::UserSession() {
  if (!home_.isValid()) {
    Fail(QStringLiteral("no temporary home: ") + home_.errorString());
    return;
  }
  const QString home = home_.path();
  const QString runtime = home + QStringLiteral("/runtime");
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  environment_.insert(QStringLiteral("HOME"), home);
  environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  environment_.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
  environment_.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
  environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  environment_.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
  environment_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  environment_.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
  // The sanitizer build's settings reach the program under test.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (qEnvironmentVariableIsSet(name)) {
      environment_.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
  }

  // This comes after the runtime directory is made, so that HandOver gives it to nobody as well.
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || !HandOver(home)) {
      Fail(QStringLiteral("could not hand the session's home to the user nobody"));
      return;
    }
    // Linux clears the parent-death signal when a process changes its user, which undoes the one
    // Launch sets, so setpriv sets it again after the switch. The closing -- keeps the program's
    // own options from being read as setpriv's.
    prefix_ = {QStringLiteral("setpriv"),
               QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
               QStringLiteral("--regid=%1").arg(nobody->pw_gid),
               QStringLiteral("--clear-groups"),
               QStringLiteral("--pdeathsig"),
               QStringLiteral("KILL"),
               QStringLiteral("--")};
  }
}

UserSession::~UserSession() {
  if (!home_.isValid()) return;
  // Up to 20 rounds, 50 ms apart: SIGTERM first, SIGKILL from the second on. Each round looks
  // again, so a process started meanwhile is found too. home_ is destroyed after this body, so its
  // directory is removed only afterwards.
  for (int round = 0; round < 20; ++round) {
    const QList<pid_t> left = ProcessesOfHome(home_.path());
    if (left.isEmpty()) break;
    for (const pid_t pid : left) kill(pid, round == 0 ? SIGTERM : SIGKILL);
    QThread::msleep(50);
  }
  for (const auto& daemon : daemons_) daemon->waitForFinished(1000);
}

void UserSession::Fail(const QString& why) {
  if (error_.isEmpty()) error_ = why;
}

// Everything below path belongs to the session's user (when that is nobody).
bool UserSession::HandOver(const QString& path) {
  if (geteuid() != 0) return true;
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) return false;
  const auto give = [nobody](const QString& entry) {
    return chown(QFile::encodeName(entry).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
  };
  if (!give(path)) return false;
  // Hidden is needed for .config, .cache and .local, which the walk would otherwise leave with
  // root.
  QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    if (!give(entries.next())) return false;
  }
  return true;
}

bool UserSession::WriteFile(const QString& relative_path, const QByteArray& contents) {
  const QString path = home() + u'/' + relative_path;
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  const bool written = file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
  file.close();
  // The whole home is handed over, not just the file, since mkpath may have made several parent
  // directories as root.
  if (!written || !HandOver(home())) {
    Fail(QStringLiteral("could not write ") + path);
    return false;
  }
  return true;
}

std::unique_ptr<QProcess> UserSession::Launch(const QString& program, const QStringList& arguments,
                                              const QString& output_file) {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(environment_);
  if (!output_file.isEmpty()) {
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(output_file);
  }
  // Whatever happens to the test, nothing it started outlives it.
  process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  if (prefix_.isEmpty()) {
    process->start(program, arguments);
  } else {
    // setpriv becomes the program run, and the real one follows its -- with its arguments. start()
    // does not wait, so a failure to start shows only later, in the process returned.
    process->start(prefix_.first(), prefix_.mid(1) + QStringList{program} + arguments);
  }
  return process;
}

QProcess* UserSession::StartDaemon(const QString& program, const QStringList& arguments,
                                   const QString& output_file) {
  daemons_.push_back(Launch(program, arguments, output_file));
  // The session keeps ownership; the pointer stays valid as daemons_ grows, because only the
  // unique_ptr moves.
  return daemons_.back().get();
}

QByteArray UserSession::Run(const QStringList& command, int timeout_ms) {
  std::unique_ptr<QProcess> process = Launch(command.first(), command.mid(1));
  return OutputWhenDone(*process, timeout_ms);
}

bool UserSession::StartBus(const QString& variable) {
  QProcess* bus = StartDaemon(QStringLiteral("dbus-daemon"),
                              {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
  QByteArray address;
  // The address may come in pieces, so they are gathered until the newline that ends it, or until
  // the bus exits.
  WaitUntil(
      [&] {
        bus->waitForReadyRead(50);
        address += bus->readAllStandardOutput();
        return address.endsWith('\n') || bus->state() == QProcess::NotRunning;
      },
      kStartTimeoutMs, 0);
  if (!address.endsWith('\n')) {
    Fail(QStringLiteral("the D-Bus session did not start: ") + bus->readAllStandardError());
    return false;
  }
  environment_.insert(variable, QString::fromUtf8(address.trimmed()));
  return true;
}

}  // namespace velunari::e2e
