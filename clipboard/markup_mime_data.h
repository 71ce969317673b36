#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <memory>
#include <optional>

#include "encoded_markup.h"

namespace velunari {

// The markup on the clipboard as Qt's clipboard takes it, each encoding
// written when first asked for and kept: Qt would otherwise encode it anew
// for every program that asks (and for every copy a MULTIPLE request asks
// for). Most readers only ever ask for UTF-8; UTF-16 is written only for
// readers that want a QString (programs on Wayland asking for plain text,
// which Qt's Wayland clipboard then converts to UTF-8 itself; this
// program's own tests).
class MarkupMimeData : public QMimeData {
  Q_OBJECT

 public:
  static inline const QString kPlainText = QStringLiteral("text/plain");
  static inline const QString kShiftJisText = QStringLiteral("text/plain;charset=Shift_JIS");

  explicit MarkupMimeData(std::shared_ptr<const EncodedMarkup> markup);

  // The text formats (see TextFormats).
  QStringList formats() const override;

  const EncodedMarkup& markup() const { return *markup_; }
  // The bytes a format carries; nothing for a format that is not one of
  // the text formats, or that cannot be written.
  std::optional<QByteArray> Bytes(const QString& format) const;

 protected:
  QVariant retrieveData(const QString& mime_type, QMetaType type) const override;

 private:
  std::shared_ptr<const EncodedMarkup> markup_;
};

}  // namespace velunari
