#include "markup_mime_data.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "go_preview.h"

namespace velunari {

MarkupMimeData::MarkupMimeData(std::shared_ptr<const MarkupSource> markup)
    : markup_(std::move(markup)) {}

QStringList MarkupMimeData::formats() const {
  QStringList offered{kPlainText, kUtf8Text};
  for (const QString& added : QMimeData::formats()) {
    if (!offered.contains(added)) offered << added;
  }
  return offered << kShiftJisText;
}

std::optional<QByteArray> MarkupMimeData::Form(const QString& format) const {
  try {
    if (format == kPlainText || format == kUtf8Text) return Utf8();
    if (format == kShiftJisText) return ShiftJis();
  } catch (const std::bad_alloc&) {
  } catch (const std::runtime_error&) {
    // no code page 932 converter: no such form
  }
  return std::nullopt;
}

std::size_t MarkupMimeData::LargestFormBytes() const {
  const MarkupLengths lengths = LengthsOf(*markup_);
  return std::max({lengths.units, lengths.utf8_bytes, lengths.shift_jis_bytes});
}

// Called by Qt's platform code, where no exception may pass: a form that
// cannot be written is given as nothing. On X11 the guard has made the form
// before Qt asks for it, and refuses the reader when it could not.
QVariant MarkupMimeData::retrieveData(const QString& mime_type, QMetaType type) const {
  if (type.id() == QMetaType::QString && (mime_type == kPlainText || mime_type == kUtf8Text)) {
    try {
      return Utf16();
    } catch (const std::bad_alloc&) {
      return {};
    }
  }
  if (std::optional<QByteArray> bytes = Form(mime_type)) return *bytes;
  return {};
}

const QString& MarkupMimeData::Utf16() const {
  if (utf16_.isNull()) {
    QString text(static_cast<qsizetype>(markup_->Utf16Size()), Qt::Uninitialized);
    markup_->WriteUtf16(reinterpret_cast<char16_t*>(text.data()));
    utf16_ = std::move(text);
  }
  return utf16_;
}

namespace {

// The kept bytes of a form, written the first time they are asked for.
template <typename Size, typename Write>
const QByteArray& WrittenOnce(QByteArray& kept, Size&& size, Write&& write) {
  if (kept.isNull()) {
    QByteArray bytes(static_cast<qsizetype>(size()), Qt::Uninitialized);
    write(bytes.data());
    kept = std::move(bytes);
  }
  return kept;
}

}  // namespace

const QByteArray& MarkupMimeData::Utf8() const {
  return WrittenOnce(
      utf8_, [this] { return markup_->Utf8Size(); },
      [this](char* out) { markup_->WriteUtf8(out); });
}

const QByteArray& MarkupMimeData::ShiftJis() const {
  return WrittenOnce(
      shift_jis_, [this] { return markup_->ShiftJisSize(); },
      [this](char* out) { markup_->WriteShiftJis(out); });
}

}  // namespace velunari
