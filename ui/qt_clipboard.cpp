#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <stdexcept>

#include "markup/code_page_932.h"
#include "qt_text.h"

namespace velunari {

bool QtClipboard::ReplaceText(std::u16string_view text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;

  const QString plain = ToQString(text);
  auto* data = new QMimeData;
  data->setText(plain);
  try {
    const std::string legacy = ToCodePage932(text);
    data->setData(kShiftJisFormat,
                  QByteArray(legacy.data(), static_cast<qsizetype>(legacy.size())));
  } catch (const std::runtime_error&) {
    // Without a converter the plain form still carries the whole markup.
  }
  // One set replaces every format the clipboard held.
  clipboard->setMimeData(data);

  // When another program kept the clipboard, it does not read back as ours.
  // Our own data object comes back while we hold it; comparing the text is
  // for platforms that hand back a copy.
  const QMimeData* now = clipboard->mimeData();
  return now == data || (now != nullptr && now->text() == plain);
}

}  // namespace velunari
