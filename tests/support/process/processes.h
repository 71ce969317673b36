#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <cerrno>

#include "wait_until.h"

namespace velunari::e2e {

// The processes whose command line is exactly `command` (as a test started
// it, the program's path first): how a test finds the process that
// `velunari --copy` leaves serving the clipboard.
inline QList<qint64> ProcessesRunning(const QStringList& command) {
  QByteArray wanted;
  for (const QString& argument : command) wanted += argument.toUtf8() + '\0';
  QList<qint64> found;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    if (!number) continue;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll() == wanted) found << pid;
  }
  return found;
}

// The process of pid's one child, or 0: the window's program, which the
// program the shell starts runs in a session of its own and waits for while
// the window is open. Once the window has closed with the markup still to
// serve, only the window's program is left, serving it.
inline qint64 WindowProcessOf(qint64 pid) {
  qint64 found = 0;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // "PID (NAME) STATE PARENT …"
    const QByteArray line = stat.readAll();
    const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (after.value(1).toLongLong() == pid) {
      if (found != 0) return 0;
      found = entry.toLongLong();
    }
  }
  return found;
}

// Whether the process is there and has not ended (a zombie has).
inline bool StillRunning(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// How a process ended within timeout_ms: "status N" or "signal N" for one
// the test has adopted (a child subreaper, PR_SET_CHILD_SUBREAPER, is made
// the parent of the processes its children leave), "ended" for one that is
// not its child, or "still running".
inline QString HowItEnds(qint64 pid, int timeout_ms = 5000) {
  int status = 0;
  bool ours = true;
  const bool ended = WaitUntil(
      [&] {
        if (ours) {
          const pid_t got = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
          if (got == pid) return true;
          ours = got >= 0 || errno != ECHILD;
        }
        return !ours && !StillRunning(pid);
      },
      timeout_ms);
  if (!ended) return QStringLiteral("still running");
  if (!ours) return QStringLiteral("ended");
  return WIFEXITED(status) ? QStringLiteral("status %1").arg(WEXITSTATUS(status))
                           : QStringLiteral("signal %1").arg(WTERMSIG(status));
}

// Ends, by their PIDs, the processes a test left running with that command
// line.
inline void EndProcessesRunning(const QStringList& command) {
  for (const qint64 pid : ProcessesRunning(command)) ::kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace velunari::e2e
