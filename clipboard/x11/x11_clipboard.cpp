#include "x11_clipboard.h"

#include <QEventLoop>
#include <QTimer>

#include "clipboard_log.h"
#include "markup_mime_data.h"
#include "x11_clipboard_owner.h"
#include "x11_manager_hand_over.h"
#include "x11_selection_server.h"

namespace velunari {

std::unique_ptr<X11Clipboard> X11Clipboard::ForThisSession() {
  std::unique_ptr<X11Clipboard> clipboard(new X11Clipboard);
  if (clipboard->server_ == nullptr) return nullptr;
  return clipboard;
}

X11Clipboard::X11Clipboard()
    : server_(X11SelectionServer::ForThisSession([this] { return offered(); })) {
  if (server_ == nullptr) return;
  // Told by the server itself: Qt misses a program that takes the
  // clipboard with the very time stamp Qt set it with.
  connect(server_.get(), &X11SelectionServer::Taken, this, &X11Clipboard::Changed);
  connect(server_.get(), &X11SelectionServer::TransfersEnded, this, &X11Clipboard::TransfersEnded);
}

// Defined here because the header only declares X11SelectionServer, and unique_ptr needs the whole
// type to delete it.
X11Clipboard::~X11Clipboard() = default;

bool X11Clipboard::ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) {
  if (!Offer(std::move(markup)) || !Owns()) return false;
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
  const bool held = read || Owns();
  qCDebug(lcX11Clipboard) << "the copy" << (read ? "was read" : held ? "held" : "was taken back");
  return held;
}

// Another program may hold on to the clipboard. Asking Qt's clipboard for
// its data would then ask that program, which may never answer; whether it
// is ours is known from the server without asking it.
bool X11Clipboard::Owns() const {
  return offered() != nullptr && X11OwnsClipboard().value_or(false);
}

bool X11Clipboard::TransfersInProgress() const { return server_->TransfersInProgress(); }

std::unique_ptr<ClipboardManagerHandOver> X11Clipboard::HandOverToManager() {
  const MarkupMimeData* markup = offered();
  return markup != nullptr ? X11ManagerHandOver::Start(markup->markup().LargestBytes()) : nullptr;
}

}  // namespace velunari
