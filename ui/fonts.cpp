#include "fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QList>

namespace velunari {
namespace {

const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kProportionalGothic = QStringLiteral("ＭＳ Ｐゴシック");

}  // namespace

void RegisterFontSubstitutes() {
  // Windows names the faces in its own language: an English Windows with
  // the Japanese fonts has "MS Gothic".
  QFont::insertSubstitutions(kGothic, {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")});
  QFont::insertSubstitutions(kProportionalGothic,
                             {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")});
  // Where no face answers to "Symbol" (Wine, Qt's offscreen platform on
  // Windows), the URW face that Linux's fontconfig puts in its place.
  QFont::insertSubstitution(QStringLiteral("Symbol"), QStringLiteral("Standard Symbols PS"));
}

QFont GothicFont() {
  QFont font(kGothic);
  font.setPointSizeF(9);
  return font;
}

QFont ProportionalGothicFont() {
  QFont font(kProportionalGothic);
  font.setPointSizeF(8.25);
  return font;
}

HeartCaption MakeHeartCaption() {
  QFont symbol(QStringLiteral("Symbol"));
  symbol.setPointSizeF(11.25);
  const QString resolved = QFontInfo(symbol).family();
  if (QFontDatabase::writingSystems(resolved).contains(QFontDatabase::Symbol)) {
    return {symbol, QString(QChar(0xA9))};
  }
  QFont fallback;
  fallback.setPointSizeF(11.25);
  return {fallback, QString(QChar(0x2665))};
}

}  // namespace velunari
