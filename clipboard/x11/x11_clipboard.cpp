#include "x11_clipboard.h"

#include <QEventLoop>
#include <QTimer>

#include "x11_clipboard_owner.h"
#include "x11_manager_hand_over.h"
#include "x11_selection_server.h"

namespace velunari {

std::unique_ptr<PlatformClipboard> X11Clipboard::ForThisSession(const CurrentMarkup& current) {
  std::unique_ptr<X11SelectionServer> server = X11SelectionServer::ForThisPlatform(current);
  if (server == nullptr) return nullptr;
  return std::unique_ptr<PlatformClipboard>(new X11Clipboard(std::move(server)));
}

X11Clipboard::X11Clipboard(std::unique_ptr<X11SelectionServer> server)
    : server_(std::move(server)) {
  connect(server_.get(), &X11SelectionServer::Taken, this, &PlatformClipboard::Taken);
  connect(server_.get(), &X11SelectionServer::TransfersEnded, this,
          &PlatformClipboard::TransfersEnded);
}

X11Clipboard::~X11Clipboard() = default;

bool X11Clipboard::Owns() const { return X11OwnsClipboard().value_or(false); }

bool X11Clipboard::CopyHolds() {
  if (!Owns()) return false;
  bool read = false;
  QEventLoop moment;
  QTimer::singleShot(kCopyMomentMs, &moment, &QEventLoop::quit);
  connect(server_.get(), &X11SelectionServer::Served, &moment, [&] {
    read = true;
    moment.quit();
  });
  connect(server_.get(), &X11SelectionServer::Taken, &moment, &QEventLoop::quit);
  // The user's clicks and keys wait: the window is in the middle of GO.
  moment.exec(QEventLoop::ExcludeUserInputEvents);
  // Once a reader has the markup, it is not lost if the clipboard goes.
  return read || Owns();
}

bool X11Clipboard::TransfersInProgress() const { return server_->TransfersInProgress(); }

std::unique_ptr<ClipboardManagerHandOver> X11Clipboard::HandOverToManager(
    std::size_t largest_bytes) {
  return X11ManagerHandOver::Start(largest_bytes);
}

}  // namespace velunari
