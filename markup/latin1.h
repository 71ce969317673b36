#pragma once

#include <string_view>

// UTF-16 to Latin-1 as X11's STRING target carries it: a byte a unit, "?"
// where Latin-1 has no such character.
namespace velunari::latin1 {

inline char Unit(char16_t unit) { return unit <= 0xFF ? static_cast<char>(unit) : '?'; }

// Writes text, a byte a unit, and returns the end of what it wrote.
inline char* Write(std::u16string_view text, char* out) {
  for (const char16_t unit : text) *out++ = Unit(unit);
  return out;
}

}  // namespace velunari::latin1
