#include "color_option.h"

#include <QColor>
#include <QTest>

namespace velunari {

// --start and --end read colours without Qt Gui, from Qt's names written
// into the build: every name QColor knows gives QColor's colour, however
// it is spelt, and nothing else is a colour.
class ColorOptionTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryNameGivesQColorsColor() {
    int names = 0;
    for (const QString& name : QColor::colorNames()) {
      const QColor qt = QColor::fromString(name);
      if (qt.alpha() != 255) continue;
      const auto expected =
          static_cast<ColorValue>(qt.red() | (qt.green() << 8) | (qt.blue() << 16));
      // As QColor reads them: in any case, with spaces and tabs anywhere.
      QString spaced = name.toUpper();
      spaced.insert(spaced.size() / 2, QStringLiteral(" \t "));
      for (const QString& written : {name, name.toUpper(), spaced}) {
        QVERIFY2(ParseColor(written) == expected, qPrintable(written));
      }
      ++names;
    }
    QCOMPARE(names, 147);
  }

  void HexadecimalColors_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<std::optional<ColorValue>>("colour");
    QTest::newRow("#RRGGBB") << "#1A2b3C" << std::optional<ColorValue>(0x3C2B1A);
    QTest::newRow("#RGB") << "#F00" << std::optional<ColorValue>();
    QTest::newRow("#AARRGGBB") << "#FFFF0000" << std::optional<ColorValue>();
    QTest::newRow("not hexadecimal") << "#GG0000" << std::optional<ColorValue>();
    QTest::newRow("a space inside") << "#FF 000" << std::optional<ColorValue>();
  }
  void HexadecimalColors() {
    QFETCH(QString, written);
    QFETCH(std::optional<ColorValue>, colour);
    QCOMPARE(ParseColor(written), colour);
  }

  // QColor takes "red" followed by a character beyond Latin-1 and anything
  // after it as red; a colour option is the name alone.
  void NoColorButAName_data() {
    QTest::addColumn<QString>("written");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << QStringLiteral("  ");
    QTest::newRow("transparent") << QStringLiteral("transparent");
    QTest::newRow("a line feed inside") << QStringLiteral("re\nd");
    QTest::newRow("more after a character beyond Latin-1")
        << QStringLiteral("red") + QChar(0x100) + QStringLiteral("dish");
    QTest::newRow("full-width letters") << QStringLiteral("ｒｅｄ");
    QTest::newRow("Japanese") << QStringLiteral("あか");
  }
  void NoColorButAName() {
    QFETCH(QString, written);
    QCOMPARE(ParseColor(written), std::optional<ColorValue>());
  }
};

}  // namespace velunari

QTEST_APPLESS_MAIN(velunari::ColorOptionTest)
#include "color_option_test.moc"
