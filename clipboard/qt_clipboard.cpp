#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "encoded_markup.h"
#include "markup_mime_data.h"
#include "x11_clipboard_owner.h"
#include "x11_selection_server.h"

namespace velunari {

QtClipboard::QtClipboard()
    : x11_server_(X11SelectionServer::ForThisPlatform([this] { return offered_.data(); })) {
  if (x11_server_ != nullptr) {
    // Told by the X server itself: Qt misses a program that takes the
    // clipboard with the very time stamp Qt set it with.
    connect(x11_server_.get(), &X11SelectionServer::Taken, this, &QtClipboard::Changed);
    connect(x11_server_.get(), &X11SelectionServer::TransfersEnded, this,
            &QtClipboard::TransfersEnded);
  } else if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
      if (mode == QClipboard::Clipboard) emit Changed();
    });
  }
}

QtClipboard::~QtClipboard() = default;

bool QtClipboard::ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;

  auto* data = new MarkupMimeData(std::make_shared<const EncodedMarkup>(std::move(markup)));
  // One set replaces every format the clipboard held.
  clipboard->setMimeData(data);
  offered_ = data;
  return Owns();
}

bool QtClipboard::Owns() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr || offered_.isNull()) return false;
  // Another program may hold on to the clipboard. Asking the clipboard for
  // its data would then ask that program, which may never answer; whether
  // it is ours is known without asking it. Qt's offscreen platform has no
  // owners: there the clipboard is read back.
  if (const std::optional<bool> ours = X11OwnsClipboard()) return *ours;
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    return clipboard->ownsClipboard();
  }
  return clipboard->mimeData() == offered_.data();
}

std::size_t QtClipboard::LargestFormBytes() const {
  return offered_.isNull() ? 0 : offered_->markup().LargestBytes();
}

bool QtClipboard::TransfersInProgress() const {
  return x11_server_ != nullptr && x11_server_->TransfersInProgress();
}

}  // namespace velunari
