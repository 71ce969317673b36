/*
 * Writes the markup into encodings on demand and caches the results, so the const methods fill
 * mutable members. Bytes goes through Shared, which makes one SharedEncoding per byte encoding,
 * while Text keeps UTF-16 apart as a QString. A failure leaves its cache slot empty, so a later
 * call tries again.
 */
#include "encoded_markup.h"

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>

#include "markup_lengths.h"
#include "shared_encoding.h"

namespace velunari {

EncodedMarkup::EncodedMarkup(std::shared_ptr<const MarkupSource> markup)
    : markup_(std::move(markup)) {}

EncodedMarkup::~EncodedMarkup() = default;

std::shared_ptr<SharedEncoding> EncodedMarkup::Shared(Encoding encoding) const {
  if (encoding == Encoding::Utf16) return nullptr;
  // A reference into the array, so the assignment below fills the cache slot itself.
  std::shared_ptr<SharedEncoding>& kept = shared_[static_cast<std::size_t>(encoding)];
  if (kept == nullptr) {
    try {
      kept = std::make_shared<SharedEncoding>(markup_, encoding);
    } catch (const std::bad_alloc&) {
      return nullptr;
    } catch (const std::runtime_error&) {
      // no code page 932 converter: no such encoding
      return nullptr;
    }
  }
  return kept;
}

std::optional<QByteArray> EncodedMarkup::Bytes(Encoding encoding) const {
  const std::shared_ptr<SharedEncoding> shared = Shared(encoding);
  if (shared == nullptr) return std::nullopt;
  try {
    return shared->Whole();
  } catch (const std::exception&) {
    // No memory on the way: written anew when next asked for.
    shared_[static_cast<std::size_t>(encoding)].reset();
    return std::nullopt;
  }
}

std::optional<QString> EncodedMarkup::Text() const {
  if (!text_) {
    try {
      // Size counts bytes and QString counts UTF-16 units: 10 bytes make a string of 5. It starts
      // uninitialized because Write fills it.
      QString text(static_cast<qsizetype>(markup_->Size(Encoding::Utf16) / sizeof(char16_t)),
                   Qt::Uninitialized);
      markup_->Write(Encoding::Utf16, reinterpret_cast<char*>(text.data()));
      // Stored only once Write has returned, so a failed try never leaves a half-written text
      // behind.
      text_ = std::move(text);
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    }
  }
  return *text_;
}

std::size_t EncodedMarkup::LargestBytes() const {
  const MarkupLengths lengths = LengthsOf(*markup_);
  return std::max({lengths.utf8_bytes, markup_->Size(Encoding::Latin1), lengths.shift_jis_bytes});
}

const std::vector<TextFormat>& TextFormats() {
  static const std::vector<TextFormat> formats{
      {QStringLiteral("text/plain"), Encoding::Utf8},
      {QStringLiteral("text/plain;charset=utf-8"), Encoding::Utf8},
      {QStringLiteral("text/plain;charset=Shift_JIS"), Encoding::ShiftJis},
  };
  return formats;
}

std::optional<Encoding> EncodingOf(const QString& mime_type) {
  for (const TextFormat& format : TextFormats()) {
    // The match is exact and case-sensitive: "text/plain;charset=UTF-8" finds no encoding.
    if (format.mime_type == mime_type) return format.encoding;
  }
  return std::nullopt;
}

}  // namespace velunari
