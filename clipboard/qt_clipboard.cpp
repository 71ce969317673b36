#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <stdexcept>

#include "code_page_932.h"
#include "go_preview.h"
#include "qt_text.h"
#include "selection_request_guard.h"
#include "x11_clipboard_owner.h"

namespace velunari {
namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");

// The markup, written once, with its encoded forms made on first request and
// kept. Qt would otherwise encode the text anew for every program that asks
// (and for every copy a MULTIPLE request asks for), each a full copy of a
// markup that can be tens of megabytes.
class MarkupMimeData : public QMimeData {
 public:
  explicit MarkupMimeData(QString markup) : markup_(std::move(markup)) {}

  // The platform may add forms of its own (Qt's Wayland clipboard adds the
  // UTF-8 text under its charset name); they are offered too.
  QStringList formats() const override {
    QStringList offered{kPlainText};
    for (const QString& added : QMimeData::formats()) {
      if (!offered.contains(added)) offered << added;
    }
    return offered << QString::fromLatin1(QtClipboard::kShiftJisFormat);
  }

 protected:
  QVariant retrieveData(const QString& mime_type, QMetaType type) const override {
    if (mime_type == kPlainText || mime_type == kUtf8Text) {
      if (type.id() == QMetaType::QString) return markup_;
      if (utf8_.isNull()) utf8_ = markup_.toUtf8();
      return utf8_;
    }
    if (mime_type == QLatin1String(QtClipboard::kShiftJisFormat)) return ShiftJis();
    return {};
  }

 private:
  QVariant ShiftJis() const {
    if (shift_jis_.isNull()) {
      try {
        // Written straight into the clipboard's own buffer: no second copy.
        const CodePage932Form legacy(Utf16View(markup_));
        QByteArray bytes(static_cast<qsizetype>(legacy.size()), Qt::Uninitialized);
        legacy.WriteTo(bytes.data());
        shift_jis_ = bytes;
      } catch (const std::runtime_error&) {
        return {};  // without a converter only the plain form is there
      }
    }
    return shift_jis_;
  }

 public:
  // Plain text as UTF-8, as Latin-1 (STRING) and in code page 932.
  std::size_t LargestFormBytes() const {
    const MarkupLengths lengths = MeasureMarkup(Utf16View(markup_));
    return std::max({lengths.units, lengths.utf8_bytes, lengths.shift_jis_bytes});
  }

 private:
  QString markup_;
  mutable QByteArray utf8_;
  mutable QByteArray shift_jis_;
};

}  // namespace

QtClipboard::QtClipboard() : guard_(SelectionRequestGuard::ForThisPlatform()) {}

QtClipboard::~QtClipboard() = default;

bool QtClipboard::ReplaceText(const TextSource& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;

  // The whole markup is written before the clipboard changes hands; if there
  // is no memory for it, std::bad_alloc leaves the clipboard as it was.
  QString markup(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  text.WriteTo(reinterpret_cast<char16_t*>(markup.data()));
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
  const auto* markup = static_cast<const MarkupMimeData*>(offered_.data());
  return markup != nullptr ? markup->LargestFormBytes() : 0;
}

}  // namespace velunari
