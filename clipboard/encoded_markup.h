#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "markup_source.h"

namespace velunari {

class SharedEncoding;

// The markup as the clipboard serves it: each encoding written when a
// reader first asks for it (a reader sent it in pieces: as far as it has
// come), straight from what the markup is made of, at its exact size, and
// then kept and shared by every later reader (a markup can be tens of
// megabytes).
class EncodedMarkup {
 public:
  explicit EncodedMarkup(std::shared_ptr<const MarkupSource> markup);
  ~EncodedMarkup();

  // The bytes in a byte encoding, written now as far as they were not yet;
  // nothing when there is no memory (or no converter) to write them. What
  // could not be written is tried again when next asked for.
  std::optional<QByteArray> Bytes(Encoding encoding) const;
  // The same, to be written as far as a reader needs it (see
  // SharedEncoding); nothing when there is no memory or converter for it.
  std::shared_ptr<SharedEncoding> Shared(Encoding encoding) const;
  // The UTF-16 encoding as a string, for readers that want a QString.
  std::optional<QString> Text() const;

  // The size in bytes of the largest byte encoding a reader can ask for:
  // UTF-8, Latin-1 (X11's STRING) or Shift_JIS.
  std::size_t LargestBytes() const;

 private:
  std::shared_ptr<const MarkupSource> markup_;
  mutable std::optional<QString> text_;
  // Indexed by Encoding; the UTF-16 entry stays empty (it is kept as text).
  mutable std::array<std::shared_ptr<SharedEncoding>, kEncodingCount> shared_;
};

// The clipboard's text formats and the encoding of the markup each carries,
// in the order they are offered: plain text and its UTF-8 under its charset
// name (what Firefox and GTK readers ask for first), and code page 932 for
// programs that read the legacy Japanese encoding. Another format (such as
// text/html) is one more line of this table.
struct TextFormat {
  QString mime_type;
  Encoding encoding;
};
const std::vector<TextFormat>& TextFormats();
// The encoding a format carries, if it is one of these.
std::optional<Encoding> EncodingOf(const QString& mime_type);

}  // namespace velunari
