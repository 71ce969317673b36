#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "wait_until.h"
#include "wayland_session.h"

namespace velunari::e2e {

// A Wayland program pasting the clipboard that stops reading: a wl-paste
// whose output goes to a pipe that this holds open and never reads. Once
// that pipe is full, it reads no more of what it is sent.
class StalledWaylandReader {
 public:
  StalledWaylandReader(WaylandSession& wayland, const QString& type) {
    if (!folder_.isValid()) return;
    const QByteArray path = QFile::encodeName(folder_.filePath(QStringLiteral("never-read")));
    if (::mkfifo(path.constData(), 0600) != 0) return;
    never_read_ = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (never_read_ < 0) return;
    reader_ =
        wayland.Launch(QStringLiteral("wl-paste"),
                       {QStringLiteral("-n"), QStringLiteral("-t"), type}, QFile::decodeName(path));
  }
  ~StalledWaylandReader() {
    if (reader_ != nullptr) {
      reader_->kill();
      reader_->waitForFinished();
    }
    if (never_read_ >= 0) ::close(never_read_);
  }
  StalledWaylandReader(const StalledWaylandReader&) = delete;
  StalledWaylandReader& operator=(const StalledWaylandReader&) = delete;

  // Waits until the reader has filled its output pipe: it has read that
  // much of the clipboard and reads no more. False when it did not within
  // timeout_ms.
  bool WaitUntilStalled(int timeout_ms) {
    return reader_ != nullptr && WaitUntil(
                                     [&] {
                                       int waiting = 0;
                                       return ::ioctl(never_read_, FIONREAD, &waiting) == 0 &&
                                              waiting >= ::fcntl(never_read_, F_GETPIPE_SZ);
                                     },
                                     timeout_ms);
  }

 private:
  QTemporaryDir folder_;
  int never_read_ = -1;
  std::unique_ptr<QProcess> reader_;
};

}  // namespace velunari::e2e
