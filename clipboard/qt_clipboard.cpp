#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "markup_mime_data.h"
#include "selection_request_guard.h"
#include "x11_clipboard_owner.h"

namespace velunari {

QtClipboard::QtClipboard()
    : guard_(SelectionRequestGuard::ForThisPlatform([this] { return offered_.data(); })) {}

QtClipboard::~QtClipboard() = default;

bool QtClipboard::ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;

  auto* data = new MarkupMimeData(std::move(markup));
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
  return offered_.isNull() ? 0 : offered_->LargestFormBytes();
}

}  // namespace velunari
