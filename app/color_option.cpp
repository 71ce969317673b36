#include "color_option.h"

#include <QColor>
#include <QRegularExpression>

namespace velunari {

std::optional<ColorValue> ParseColour(const QString& written) {
  static const QRegularExpression rgb(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
  // QColor also reads #RGB, #AARRGGBB and longer forms; only names besides
  // the one form the markup itself writes.
  if (written.startsWith(u'#') && !rgb.match(written).hasMatch()) return std::nullopt;
  const QColor color = QColor::fromString(written);
  if (!color.isValid() || color.alpha() != 255) return std::nullopt;
  return static_cast<ColorValue>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

}  // namespace velunari
