#include "markup_mime_data.h"

namespace velunari {

MarkupMimeData::MarkupMimeData(std::shared_ptr<const EncodedMarkup> markup)
    : markup_(std::move(markup)) {}

QStringList MarkupMimeData::formats() const {
  QStringList offered;
  for (const TextFormat& format : TextFormats()) offered << format.mime_type;
  return offered;
}

std::optional<QByteArray> MarkupMimeData::Bytes(const QString& format) const {
  const std::optional<Encoding> encoding = EncodingOf(format);
  return encoding ? markup_->Bytes(*encoding) : std::nullopt;
}

// Called by Qt's platform code, where no exception may pass: an encoding
// that cannot be written is given as nothing.
QVariant MarkupMimeData::retrieveData(const QString& mime_type, QMetaType type) const {
  if (type.id() == QMetaType::QString && EncodingOf(mime_type) == Encoding::Utf8) {
    if (std::optional<QString> text = markup_->Text()) return *text;
    return {};
  }
  if (std::optional<QByteArray> bytes = Bytes(mime_type)) return *bytes;
  return {};
}

}  // namespace velunari
