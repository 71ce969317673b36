#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "encoded_markup.h"
#include "markup_mime_data.h"
#include "platform_clipboard.h"

namespace velunari {

QtClipboard::QtClipboard()
    : platform_(PlatformClipboard::ForThisSession([this] { return offered_.data(); })) {
  if (platform_ != nullptr) {
    // Told by the window system itself: on X11 Qt misses a program that
    // takes the clipboard with the very time stamp Qt set it with.
    connect(platform_.get(), &PlatformClipboard::Taken, this, &QtClipboard::Changed);
    connect(platform_.get(), &PlatformClipboard::TransfersEnded, this,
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
  return platform_ != nullptr ? platform_->CopyHolds() : Owns();
}

bool QtClipboard::Owns() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr || offered_.isNull()) return false;
  // Another program may hold on to the clipboard. Asking the clipboard for
  // its data would then ask that program, which may never answer; whether
  // it is ours is known without asking it. Qt's offscreen platform has no
  // owners: there the clipboard is read back.
  if (platform_ != nullptr) return platform_->Owns();
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    return clipboard->ownsClipboard();
  }
  return clipboard->mimeData() == offered_.data();
}

std::size_t QtClipboard::LargestEncodingBytes() const {
  return offered_.isNull() ? 0 : offered_->markup().LargestBytes();
}

bool QtClipboard::TransfersInProgress() const {
  return platform_ != nullptr && platform_->TransfersInProgress();
}

std::unique_ptr<ClipboardManagerHandOver> QtClipboard::HandOverToManager() {
  return platform_ != nullptr ? platform_->HandOverToManager(LargestEncodingBytes()) : nullptr;
}

}  // namespace velunari
