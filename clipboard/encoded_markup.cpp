#include "encoded_markup.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace velunari {

EncodedMarkup::EncodedMarkup(std::shared_ptr<const MarkupSource> markup)
    : markup_(std::move(markup)) {}

std::optional<QByteArray> EncodedMarkup::Bytes(Encoding encoding) const {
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

std::optional<QString> EncodedMarkup::Text() const {
  if (!text_) {
    try {
      QString text(static_cast<qsizetype>(markup_->Size(Encoding::Utf16) / sizeof(char16_t)),
                   Qt::Uninitialized);
      markup_->Write(Encoding::Utf16, reinterpret_cast<char*>(text.data()));
      text_ = std::move(text);
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    }
  }
  return *text_;
}

std::size_t EncodedMarkup::LargestBytes() const {
  std::size_t shift_jis = 0;
  try {
    shift_jis = markup_->Size(Encoding::ShiftJis);
  } catch (const std::runtime_error&) {
    // without a converter there is no such form
  }
  return std::max({markup_->Size(Encoding::Utf8), markup_->Size(Encoding::Latin1), shift_jis});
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
    if (format.mime_type == mime_type) return format.encoding;
  }
  return std::nullopt;
}

}  // namespace velunari
