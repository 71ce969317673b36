/*
 * Picks a text's language by the system locale, asked anew at each call.
 */
#include "localized_text.h"

#include <QLocale>
#include <cstring>

namespace velunari {

bool UserReadsJapanese() { return QLocale::system().language() == QLocale::Japanese; }

QString InUserLanguage(const LocalizedText& text) {
  return QString::fromUtf8(UserReadsJapanese() ? text.japanese : text.english);
}

QString WithSystemError(const LocalizedText& text, int error) {
  // strerror's bytes are in the locale's encoding, which need not be UTF-8.
  return InUserLanguage(text).arg(QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace velunari
