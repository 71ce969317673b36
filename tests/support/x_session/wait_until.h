#pragma once

#include <QDeadlineTimer>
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

}  // namespace velunari::e2e
