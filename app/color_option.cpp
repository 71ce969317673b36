#include "color_option.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <string>

#include "named_colors.h"

namespace velunari {
namespace {

// A name as QColor reads one: in any case, spaces and tabs anywhere.
std::optional<ColorValue> NamedColorValue(const QString& written) {
  std::string name;
  for (const QChar character : written) {
    if (character == u' ' || character == u'\t') continue;
    if (character.unicode() >= 0x80) return std::nullopt;
    name += static_cast<char>(QChar::toLower(character.unicode()));
  }
  const auto found = std::lower_bound(
      kNamedColors.begin(), kNamedColors.end(), name,
      [](const NamedColor& colour, const std::string& key) { return colour.name < key; });
  if (found == kNamedColors.end() || found->name != name) return std::nullopt;
  return found->value;
}

}  // namespace

std::optional<ColorValue> ParseColor(const QString& written) {
  static const QRegularExpression rgb(
      QStringLiteral("^#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})$"));
  if (!written.startsWith(u'#')) return NamedColorValue(written);
  // Only the one form the markup itself writes, not QColor's #RGB or
  // #AARRGGBB.
  const QRegularExpressionMatch match = rgb.match(written);
  if (!match.hasMatch()) return std::nullopt;
  const auto channel = [&match](int n) { return match.capturedView(n).toUInt(nullptr, 16); };
  return static_cast<ColorValue>(channel(1) | (channel(2) << 8) | (channel(3) << 16));
}

}  // namespace velunari
