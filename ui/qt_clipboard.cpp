#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <stdexcept>

#include "markup/code_page_932.h"
#include "qt_text.h"

namespace velunari {
namespace {

// The markup as plain text, promising the Shift_JIS form too: that form is
// made only when a program asks for it (most never do), so GO does not wait
// for it and the clipboard holds it only once it is wanted.
class MarkupMimeData : public QMimeData {
 public:
  explicit MarkupMimeData(const QString& markup) { setText(markup); }

  bool hasFormat(const QString& mime_type) const override {
    return mime_type == QLatin1String(QtClipboard::kShiftJisFormat) ||
           QMimeData::hasFormat(mime_type);
  }

  QStringList formats() const override {
    return QMimeData::formats() << QString::fromLatin1(QtClipboard::kShiftJisFormat);
  }

 protected:
  QVariant retrieveData(const QString& mime_type, QMetaType type) const override {
    if (mime_type != QLatin1String(QtClipboard::kShiftJisFormat)) {
      return QMimeData::retrieveData(mime_type, type);
    }
    if (shift_jis_.isNull()) {
      const QString markup = text();
      try {
        // Written straight into the clipboard's own buffer: no second copy.
        const CodePage932Form legacy(Utf16View(markup));
        QByteArray bytes(static_cast<qsizetype>(legacy.size()), Qt::Uninitialized);
        legacy.WriteTo(bytes.data());
        shift_jis_ = bytes;
      } catch (const std::runtime_error&) {
        return {};  // without a converter only the plain form is there
      }
    }
    return shift_jis_;
  }

 private:
  mutable QByteArray shift_jis_;
};

}  // namespace

bool QtClipboard::ReplaceText(std::u16string_view text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;

  const QString plain = ToQString(text);
  auto* data = new MarkupMimeData(plain);
  // One set replaces every format the clipboard held.
  clipboard->setMimeData(data);

  // When another program kept the clipboard, it does not read back as ours.
  // Our own data object comes back while we hold it; comparing the text is
  // for platforms that hand back a copy.
  const QMimeData* now = clipboard->mimeData();
  return now == data || (now != nullptr && now->text() == plain);
}

}  // namespace velunari
