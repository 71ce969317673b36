#include "markup_mime_data.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "encoded_markup.h"
#include "markup_lengths.h"

namespace velunari {
namespace {

// The formats offered, in the order they are listed, each with the
// encoding it carries.
struct OfferedFormat {
  const QString& name;
  Encoding encoding;
};
const std::array<OfferedFormat, 3> kOffered{{
    {MarkupMimeData::kPlainText, Encoding::Utf8},
    {MarkupMimeData::kUtf8Text, Encoding::Utf8},
    {MarkupMimeData::kShiftJisText, Encoding::ShiftJis},
}};

}  // namespace

MarkupMimeData::MarkupMimeData(std::shared_ptr<const MarkupSource> markup)
    : markup_(std::move(markup)) {}

QStringList MarkupMimeData::formats() const {
  QStringList names;
  for (const OfferedFormat& format : kOffered) names << format.name;
  return names;
}

std::shared_ptr<EncodedMarkup> MarkupMimeData::Encoded(Encoding encoding) const {
  if (encoding == Encoding::Utf16) return nullptr;
  std::shared_ptr<EncodedMarkup>& kept = encoded_[static_cast<std::size_t>(encoding)];
  if (kept == nullptr) {
    try {
      kept = std::make_shared<EncodedMarkup>(markup_, encoding);
    } catch (const std::bad_alloc&) {
      return nullptr;
    } catch (const std::runtime_error&) {
      // no code page 932 converter: no such encoding
      return nullptr;
    }
  }
  return kept;
}

std::optional<QByteArray> MarkupMimeData::Bytes(Encoding encoding) const {
  const std::shared_ptr<EncodedMarkup> encoded = Encoded(encoding);
  if (encoded == nullptr) return std::nullopt;
  try {
    return encoded->Whole();
  } catch (const std::exception&) {
    // No memory on the way: written anew when next asked for.
    encoded_[static_cast<std::size_t>(encoding)].reset();
    return std::nullopt;
  }
}

std::optional<Encoding> MarkupMimeData::EncodingOf(const QString& format) {
  for (const OfferedFormat& offered : kOffered) {
    if (offered.name == format) return offered.encoding;
  }
  return std::nullopt;
}

std::optional<QByteArray> MarkupMimeData::Bytes(const QString& format) const {
  const std::optional<Encoding> encoding = EncodingOf(format);
  return encoding ? Bytes(*encoding) : std::nullopt;
}

std::size_t MarkupMimeData::LargestEncodingBytes() const {
  const MarkupLengths lengths = LengthsOf(*markup_);
  return std::max({lengths.utf8_bytes, markup_->Size(Encoding::Latin1), lengths.shift_jis_bytes});
}

// Called by Qt's platform code, where no exception may pass: an encoding
// that cannot be written is given as nothing.
QVariant MarkupMimeData::retrieveData(const QString& mime_type, QMetaType type) const {
  if (type.id() == QMetaType::QString && (mime_type == kPlainText || mime_type == kUtf8Text)) {
    try {
      return Utf16();
    } catch (const std::bad_alloc&) {
      return {};
    }
  }
  if (std::optional<QByteArray> bytes = Bytes(mime_type)) return *bytes;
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
