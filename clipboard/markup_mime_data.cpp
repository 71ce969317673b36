#include "markup_mime_data.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "markup_lengths.h"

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

std::optional<QByteArray> MarkupMimeData::Bytes(Encoding encoding) const {
  if (encoding == Encoding::Utf16) return std::nullopt;
  QByteArray& kept = bytes_[static_cast<std::size_t>(encoding)];
  if (kept.isNull()) {
    try {
      QByteArray bytes(static_cast<qsizetype>(markup_->Size(encoding)), Qt::Uninitialized);
      markup_->Write(encoding, bytes.data());
      kept = std::move(bytes);
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    } catch (const std::runtime_error&) {
      // no code page 932 converter: no such form
      return std::nullopt;
    }
  }
  return kept;
}

std::optional<Encoding> MarkupMimeData::EncodingOf(const QString& format) {
  if (format == kPlainText || format == kUtf8Text) return Encoding::Utf8;
  if (format == kShiftJisText) return Encoding::ShiftJis;
  return std::nullopt;
}

std::optional<QByteArray> MarkupMimeData::Form(const QString& format) const {
  const std::optional<Encoding> encoding = EncodingOf(format);
  return encoding ? Bytes(*encoding) : std::nullopt;
}

std::size_t MarkupMimeData::LargestFormBytes() const {
  const MarkupLengths lengths = LengthsOf(*markup_);
  return std::max({lengths.utf8_bytes, markup_->Size(Encoding::Latin1), lengths.shift_jis_bytes});
}

// Called by Qt's platform code, where no exception may pass: a form that
// cannot be written is given as nothing.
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
    QString text(static_cast<qsizetype>(markup_->Size(Encoding::Utf16) / sizeof(char16_t)),
                 Qt::Uninitialized);
    markup_->Write(Encoding::Utf16, reinterpret_cast<char*>(text.data()));
    utf16_ = std::move(text);
  }
  return utf16_;
}

}  // namespace velunari
