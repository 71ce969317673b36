#include "wayland_data_control_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSemaphore>
#include <QThread>
#include <exception>

#include "data_control_connection.h"
#include "encoded_markup.h"

namespace velunari {
namespace {

// Opens the connection on a thread of its own and serves it there until
// told to quit, and closes it there.
class ConnectionThread final : public QThread {
 public:
  // Starts the thread and waits until the connection is open; nothing
  // (and the thread ends) where there is no data control.
  DataControlConnection* Open() {
    start();
    opened_.acquire();
    return connection_.get();
  }

 protected:
  void run() override {
    connection_ = DataControlConnection::Open();
    opened_.release();
    if (connection_ == nullptr) return;
    exec();
    connection_.reset();
  }

 private:
  std::unique_ptr<DataControlConnection> connection_;
  QSemaphore opened_;
};

}  // namespace

std::unique_ptr<WaylandDataControlClipboard> WaylandDataControlClipboard::ForThisSession() {
  // Where the program runs on X11 (XWayland, say), so does its clipboard.
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
  std::unique_ptr<WaylandDataControlClipboard> clipboard(new WaylandDataControlClipboard);
  if (clipboard->connection_ == nullptr) return nullptr;
  return clipboard;
}

WaylandDataControlClipboard::WaylandDataControlClipboard() {
  auto thread = std::make_unique<ConnectionThread>();
  connection_ = thread->Open();
  thread_ = std::move(thread);
  if (connection_ == nullptr) return;
  connect(connection_, &DataControlConnection::Lost, this, &ServedClipboard::Changed);
  connect(connection_, &DataControlConnection::TransfersEnded, this, [this] {
    // Queued: another transfer may have started since.
    if (!TransfersInProgress()) emit TransfersEnded();
  });
  connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
    if (mode == QClipboard::Clipboard) emit Changed();
  });
}

WaylandDataControlClipboard::~WaylandDataControlClipboard() {
  thread_->quit();
  thread_->wait();
}

bool WaylandDataControlClipboard::ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) {
  auto encoded = std::make_shared<const EncodedMarkup>(std::move(markup));
  bool set = false;
  std::exception_ptr failure;
  QMetaObject::invokeMethod(
      connection_,
      [&] {
        try {
          set = connection_->Set(std::move(encoded));
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
  return set;
}

bool WaylandDataControlClipboard::Owns() const {
  return connection_->Owns() || QGuiApplication::clipboard()->ownsClipboard();
}

bool WaylandDataControlClipboard::TransfersInProgress() const {
  return connection_->TransfersInProgress();
}

std::unique_ptr<ClipboardManagerHandOver> WaylandDataControlClipboard::HandOverToManager() {
  return nullptr;
}

}  // namespace velunari
