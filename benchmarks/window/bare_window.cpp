// The floors for start-up: a bare Qt window of the same size as Velunari's,
// or, with --controls, the same window holding plain Qt controls of the same
// kinds, fonts and captions (but none of Velunari's own code).
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.setFixedSize(335, 79);
  if (argc > 1 && QString::fromLatin1(argv[1]) == u"--controls") {
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    auto* text = new QLineEdit(&window);
    text->setGeometry(8, 8, 313, 25);
    text->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    auto* heart = new QCheckBox(QString(QChar(0xA9)), &window);
    heart->setGeometry(96, 40, 41, 25);
    heart->setFont(QFont(QStringLiteral("Symbol"), 11));
    for (const int left : {8, 48}) {
      auto* swatch = new QFrame(&window);
      swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      swatch->setGeometry(left, 40, 33, 25);
    }
    (new QPushButton(QStringLiteral("ＧＯ"), &window))->setGeometry(232, 40, 89, 25);
    text->setFocus();
  }
  window.show();
  return app.exec();
}
