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

#include "form1_layout.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.setFixedSize(velunari::layout::kClientArea);
  if (argc > 1 && QString::fromLatin1(argv[1]) == u"--controls") {
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    auto* text = new QLineEdit(&window);
    text->setGeometry(velunari::layout::kText1);
    text->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    auto* heart = new QCheckBox(QString(QChar(0xA9)), &window);
    heart->setGeometry(velunari::layout::kCheck1);
    heart->setFont(QFont(QStringLiteral("Symbol"), 11));
    for (const QRect& place : {velunari::layout::kPicture1, velunari::layout::kPicture2}) {
      auto* swatch = new QFrame(&window);
      swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      swatch->setGeometry(place);
    }
    (new QPushButton(QStringLiteral("ＧＯ"), &window))->setGeometry(velunari::layout::kCommand1);
    text->setFocus();
  }
  window.show();
  return app.exec();
}
