// Qt's colour names that --start and --end take (those of an opaque
// colour), read from QColor when the program is built, so that the shell's
// --print needs no Qt Gui at run time.
//   color_names words       the names, separated by spaces (bash completion)
//   color_names table FILE  a C++ source of the names and their colours
#include <QColor>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
  QStringList names;
  for (const QString& name : QColor::colorNames()) {
    if (QColor::fromString(name).alpha() == 255) names << name;
  }
  if (argc == 2 && std::strcmp(argv[1], "words") == 0) {
    std::puts(qPrintable(names.join(u' ')));
    return 0;
  }
  if (argc != 3 || std::strcmp(argv[1], "table") != 0) {
    std::fputs("usage: color_names words | table FILE\n", stderr);
    return 2;
  }
  // Looked up by binary search: sorted by the bytes of their names.
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.toLatin1() < b.toLatin1(); });
  QByteArray source =
      "// Written by color_names from Qt's QColor when the program was built.\n"
      "#include \"named_colors.h\"\n\nnamespace velunari {\n\n"
      "namespace {\n\nconstexpr NamedColor kColors[] = {\n";
  for (const QString& name : names) {
    const QColor color = QColor::fromString(name);
    source +=
        QStringLiteral("    {\"%1\", 0x%2},\n")
            .arg(name)
            .arg(color.red() | (color.green() << 8) | (color.blue() << 16), 6, 16, QLatin1Char('0'))
            .toLatin1();
  }
  source +=
      "};\n\n}  // namespace\n\nconst std::span<const NamedColor> kNamedColors(kColors);\n\n"
      "}  // namespace velunari\n";
  QFile file(QString::fromLocal8Bit(argv[2]));
  return file.open(QIODevice::WriteOnly) && file.write(source) == source.size() ? 0 : 1;
}
