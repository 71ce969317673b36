/*
 * Puts the markup on Qt's clipboard as one MIME object, which Qt then owns and deletes. Only a
 * guarded pointer to it stays here, turning null once the object is gone. Ownership is judged from
 * that pointer first, then by asking Qt's clipboard.
 */
#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "encoded_markup.h"
#include "markup_mime_data.h"

namespace velunari {
namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

QtClipboard::QtClipboard() {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
      // The primary selection, which changes as text is selected, is not reported.
      if (mode == QClipboard::Clipboard) emit Changed();
    });
  }
}

QtClipboard::~QtClipboard() = default;

bool QtClipboard::Offer(std::shared_ptr<const MarkupSource> markup) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  auto* data = new MarkupMimeData(std::make_shared<const EncodedMarkup>(std::move(markup)));
  // One set replaces every format the clipboard held.
  clipboard->setMimeData(data);
  offered_ = data;
  return true;
}

const MarkupMimeData* QtClipboard::offered() const { return offered_.data(); }

bool QtClipboard::ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) {
  return Offer(std::move(markup)) && Owns();
}

bool QtClipboard::Owns() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr || offered_.isNull()) return false;
  // Qt's offscreen platform has no owners: there the clipboard is read back.
  if (OnWayland()) return clipboard->ownsClipboard();
  // Compares the object, not its contents: the same text copied by another program does not count
  // as ours.
  return clipboard->mimeData() == offered_.data();
}

bool QtClipboard::CopiesOnlyFromAFocusedWindow() const { return OnWayland(); }

}  // namespace velunari
