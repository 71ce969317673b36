#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <functional>

namespace velunari::e2e {

// Polls condition until it holds or timeout_ms has passed.
inline bool WaitUntil(const std::function<bool()>& condition, int timeout_ms, int poll_ms = 20) {
  const QDeadlineTimer deadline(timeout_ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(static_cast<unsigned long>(poll_ms));
  }
  return true;
}

// Lets a started process run to its end and gives its standard output;
// empty when it runs past timeout_ms, after which it is killed.
inline QByteArray OutputWhenDone(QProcess& process, int timeout_ms) {
  process.closeWriteChannel();
  if (!process.waitForFinished(timeout_ms)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return process.readAllStandardOutput();
}

}  // namespace velunari::e2e
