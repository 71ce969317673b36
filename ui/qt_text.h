#pragma once

#include <QString>
#include <string_view>

namespace velunari {

// QString and the core both hold UTF-16; this views one as the other without
// copying, so per-keystroke checks stay cheap on long texts.
inline std::u16string_view Utf16View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.constData()),
          static_cast<std::size_t>(text.size())};
}

inline QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace velunari
