/*
 * Picks one of two texts by the system locale's language, looked up at each call; any language but
 * Japanese gets English.
 */
#include "localized_text.h"

#include <QLocale>

namespace velunari {

bool UserReadsJapanese() { return QLocale::system().language() == QLocale::Japanese; }

QString InUserLanguage(const LocalizedText& text) {
  return QString::fromUtf8(UserReadsJapanese() ? text.japanese : text.english);
}

}  // namespace velunari
