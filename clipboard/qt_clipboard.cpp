#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <stdexcept>

#include "selection_request_guard.h"
#include "x11_clipboard_owner.h"

namespace velunari {
namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");

// The markup as what it is made of, each form written when a reader first
// asks for it, straight from that, at its exact size, and then kept and
// shared: a markup can be tens of megabytes, and Qt would otherwise encode
// it anew for every program that asks (and for every copy a MULTIPLE
// request asks for). Most readers only ever ask for UTF-8.
class MarkupMimeData : public QMimeData {
 public:
  explicit MarkupMimeData(std::shared_ptr<const MarkupSource> markup)
      : markup_(std::move(markup)) {}

  // The platform may add forms of its own (Qt's Wayland clipboard adds the
  // UTF-8 text under its charset name); they are offered too.
  QStringList formats() const override {
    QStringList offered{kPlainText};
    for (const QString& added : QMimeData::formats()) {
      if (!offered.contains(added)) offered << added;
    }
    return offered << QString::fromLatin1(QtClipboard::kShiftJisFormat);
  }

  // Plain text as UTF-8, as Latin-1 (STRING: a byte a unit) and in code
  // page 932.
  std::size_t LargestFormBytes() const {
    std::size_t shift_jis = 0;
    try {
      shift_jis = markup_->ShiftJisSize();
    } catch (const std::runtime_error&) {
      // without a converter there is no such form
    }
    return std::max({markup_->Utf16Size(), markup_->Utf8Size(), shift_jis});
  }

 protected:
  QVariant retrieveData(const QString& mime_type, QMetaType type) const override {
    if (mime_type == kPlainText || mime_type == kUtf8Text) {
      if (type.id() == QMetaType::QString) return Utf16();
      return Utf8();
    }
    if (mime_type == QLatin1String(QtClipboard::kShiftJisFormat)) return ShiftJis();
    return {};
  }

 private:
  const QString& Utf16() const {
    if (utf16_.isNull()) {
      QString text(static_cast<qsizetype>(markup_->Utf16Size()), Qt::Uninitialized);
      markup_->WriteUtf16(reinterpret_cast<char16_t*>(text.data()));
      utf16_ = std::move(text);
    }
    return utf16_;
  }

  const QByteArray& Utf8() const {
    if (utf8_.isNull()) {
      QByteArray bytes(static_cast<qsizetype>(markup_->Utf8Size()), Qt::Uninitialized);
      markup_->WriteUtf8(bytes.data());
      utf8_ = std::move(bytes);
    }
    return utf8_;
  }

  QVariant ShiftJis() const {
    if (shift_jis_.isNull()) {
      try {
        QByteArray bytes(static_cast<qsizetype>(markup_->ShiftJisSize()), Qt::Uninitialized);
        markup_->WriteShiftJis(bytes.data());
        shift_jis_ = std::move(bytes);
      } catch (const std::runtime_error&) {
        return {};  // without a converter only the plain form is there
      }
    }
    return shift_jis_;
  }

  std::shared_ptr<const MarkupSource> markup_;
  mutable QString utf16_;
  mutable QByteArray utf8_;
  mutable QByteArray shift_jis_;
};

}  // namespace

QtClipboard::QtClipboard() : guard_(SelectionRequestGuard::ForThisPlatform()) {}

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
  const auto* markup = static_cast<const MarkupMimeData*>(offered_.data());
  return markup != nullptr ? markup->LargestFormBytes() : 0;
}

}  // namespace velunari
