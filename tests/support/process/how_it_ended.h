#pragma once

#include <QProcess>
#include <QString>

namespace velunari::e2e {

// How a process that has ended did, for tests and their failure messages:
// "status N", or "signal N" when a signal ended it.
inline QString HowItEnded(const QProcess& process) {
  return process.exitStatus() == QProcess::NormalExit
             ? QStringLiteral("status %1").arg(process.exitCode())
             : QStringLiteral("signal %1").arg(process.exitCode());
}

}  // namespace velunari::e2e
