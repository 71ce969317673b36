#pragma once

#include <QString>

namespace velunari {

// A text the program prints, in English and in Japanese side by side, so
// that whoever changes one sees the other.
struct LocalizedText {
  const char* english;
  const char* japanese;  // UTF-8
};

// Whether the user's locale for messages is Japanese (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, as Qt reads them). Needs no QCoreApplication: the
// command line speaks before Qt starts.
bool UserReadsJapanese();

// The text in Japanese for a Japanese locale, in English otherwise.
QString InUserLanguage(const LocalizedText& text);

// The text with the system's own words for errno `error` in place of "%1"
// (strerror, in the language of the locale the program has set).
QString WithSystemError(const LocalizedText& text, int error);

}  // namespace velunari
