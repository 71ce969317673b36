#include "go_preview_tooltip.h"

#include <QLocale>
#include <QStringList>

#include "qt_text.h"

namespace velunari {
namespace {

// Addresses and labels are cut at this many units in the preview.
constexpr qsizetype kPreviewUnits = 50;

QString Number(std::size_t value) {
  return QLocale(QLocale::Japanese, QLocale::Japan).toString(static_cast<qulonglong>(value));
}

// Text as a page shows it, shortened to about a line, never splitting a
// surrogate pair.
QString Shown(std::u16string_view text) {
  QString shown = ToQString(text);
  if (shown.size() <= kPreviewUnits) return shown.toHtmlEscaped();
  qsizetype cut = kPreviewUnits;
  if (shown.at(cut - 1).isHighSurrogate()) --cut;
  return shown.left(cut).toHtmlEscaped() + QStringLiteral("…");
}

// Each character stands alone in its FONT tag, so a page shows it as the
// text it is ("<" and "&" included); Qt's rich text needs it escaped for that.
std::u16string Escaped(std::u16string_view character) {
  const QString escaped = ToQString(character).toHtmlEscaped();
  return std::u16string(Utf16View(escaped));
}

QString GradientPage(const GoPreview& preview) {
  QString page = ToQString(preview.head);
  // What the head leaves out: the end of a character too long to draw whole,
  // and the characters after it.
  QStringList left_out;
  if (preview.head_cut) left_out << QStringLiteral("長すぎる文字があるため途中まで表示");
  if (const std::size_t rest = preview.characters - preview.head_characters; rest > 0) {
    left_out << QStringLiteral("ほか %1 文字").arg(Number(rest));
  }
  if (!left_out.isEmpty()) {
    page += QStringLiteral("…<font color=#808080>（%1）</font>").arg(left_out.join(u'、'));
  }
  if (preview.characters == 0 && preview.heart.empty()) {
    page += QStringLiteral("<font color=#808080>（空のテキスト）</font>");
  }
  // The heart's face draws nothing for its character here, where a browser
  // falls back to a face that has it; drawn without the face, it shows as a
  // browser shows it, in its colour.
  page += ToQString(preview.heart).remove(QStringLiteral("FACE=\"Symbol\" "));
  return page;
}

QString Page(const GoPreview& preview) {
  switch (preview.mode) {
    case GoMode::Gradient:
      return GradientPage(preview);
    case GoMode::Link:
      return QStringLiteral("<a href=\"%1\">%2</a><br><font color=#808080>リンク先: %1</font>")
          .arg(Shown(preview.address), Shown(preview.label));
    case GoMode::Picture:
      // A box in place of the picture: the preview loads nothing.
      return QStringLiteral(
                 "<table border=\"1\" cellpadding=\"6\"><tr><td>画像<br>%1</td></tr>"
                 "</table>")
          .arg(Shown(preview.address));
  }
  return {};
}

}  // namespace

GoPreview PreviewForToolTip(const GoInputs& inputs) {
  return PreviewGoCommand(inputs, {kPreviewCharacters, kPreviewCharacterUnits}, Escaped);
}

QString GoPreviewToolTip(const GoPreview& preview, const QString& no_link_separator_message) {
  if (!preview.copies) return no_link_separator_message.toHtmlEscaped();
  const MarkupLengths& lengths = preview.lengths;
  return QStringLiteral(
             "<table bgcolor=\"#ffffff\" cellpadding=\"4\"><tr><td style=\"white-space:nowrap\">"
             "<font color=#000000>%1</font></td></tr></table>"
             "<p style=\"white-space:pre\">マークアップ %2 文字（UTF-8 で %3 バイト、Shift_JIS で "
             "%4 バイト）</p>")
      .arg(Page(preview), Number(lengths.units), Number(lengths.utf8_bytes),
           Number(lengths.shift_jis_bytes));
}

}  // namespace velunari
