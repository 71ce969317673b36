// Prints the colour names --start and --end take (Qt's, but those of no
// opaque colour), separated by spaces, for the bash completion.
#include <QColor>
#include <QStringList>
#include <cstdio>

int main() {
  QStringList names;
  for (const QString& name : QColor::colorNames()) {
    if (QColor::fromString(name).alpha() == 255) names << name;
  }
  std::puts(qPrintable(names.join(u' ')));
}
