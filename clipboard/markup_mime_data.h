#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "markup_source.h"

namespace velunari {

class EncodedMarkup;

// The markup on the clipboard, as what it is made of. Each encoding is
// written when a reader first asks for it (a reader sent it in pieces: as
// far as it has come), straight from that, at its exact size, and then kept
// and shared: a markup can be tens of megabytes, and Qt would otherwise
// encode it anew for every program that asks (and for every copy a MULTIPLE
// request asks for). Most readers only ever ask for UTF-8;
// UTF-16 is written only for readers that want a QString (programs on
// Wayland asking for plain text, this program's own tests).
class MarkupMimeData : public QMimeData {
  Q_OBJECT

 public:
  static inline const QString kPlainText = QStringLiteral("text/plain");
  static inline const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
  static inline const QString kShiftJisText = QStringLiteral("text/plain;charset=Shift_JIS");

  explicit MarkupMimeData(std::shared_ptr<const MarkupSource> markup);

  // Plain text, its UTF-8 under its charset name (what Firefox and GTK
  // readers ask for first), and Shift_JIS.
  QStringList formats() const override;

  // The bytes of the markup in a byte encoding, written now as far as they
  // were not yet; nothing when there is no memory (or no converter) to
  // write them. What could not be written is tried again when next asked
  // for.
  std::optional<QByteArray> Bytes(Encoding encoding) const;
  // The same, to be written as far as a reader needs it (see
  // EncodedMarkup); nothing when there is no memory or converter for it.
  std::shared_ptr<EncodedMarkup> Encoded(Encoding encoding) const;
  // The bytes a format carries (plain text is UTF-8); nothing for a format
  // that is not one of these, or that cannot be written.
  std::optional<QByteArray> Bytes(const QString& format) const;
  // The encoding of the markup a format carries, if it is one of these.
  static std::optional<Encoding> EncodingOf(const QString& format);

  // The size in bytes of the largest encoding a reader can ask for: UTF-8,
  // Latin-1 (X11's STRING) or Shift_JIS.
  std::size_t LargestEncodingBytes() const;

 protected:
  QVariant retrieveData(const QString& mime_type, QMetaType type) const override;

 private:
  const QString& Utf16() const;

  std::shared_ptr<const MarkupSource> markup_;
  mutable QString utf16_;
  // Indexed by Encoding; the UTF-16 entry stays empty (it is kept as text).
  mutable std::array<std::shared_ptr<EncodedMarkup>, kEncodingCount> encoded_;
};

}  // namespace velunari
