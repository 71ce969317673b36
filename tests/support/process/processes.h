#pragma once

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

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

// Ends, by their PIDs, the processes a test left running with that command
// line.
inline void EndProcessesRunning(const QStringList& command) {
  for (const qint64 pid : ProcessesRunning(command)) ::kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace velunari::e2e
