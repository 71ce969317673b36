// Time from the request for ＧＯ's tooltip until the preview is shown and
// drawn, heart ticked, for texts that are long in every way the preview
// meets: a pasted text of a million characters (with emoji); single
// characters of 100,000 units and of a million (combining marks, an emoji
// joined by zero-width joiners, variation selectors, Hangul jamo); many
// characters at the longest that is drawn whole; a link and a picture with
// parts of a million units. Prints one line a text: the median and the
// slowest of the runs in ms, how many runs, and what the text is. Names
// given as arguments pick the texts whose description contains one of them.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "form1.h"
#include "japanese_ui.h"
#include "session_clipboard.h"

namespace {

struct Case {
  const char* description;
  QString text;
  bool picture = false;
};

std::vector<Case> Cases() {
  QString mixed;
  for (int i = 0; i < 1000000; ++i) {
    mixed += i % 10 == 9 ? QStringLiteral("😀") : QString(QStringLiteral("こんにちは世界")[i % 7]);
  }
  const QChar acute(0x0301);
  return {
      {"1,000,000 characters (with emoji)", mixed},
      {"one character: a + 100,000 combining marks", QStringLiteral("a") + QString(100000, acute)},
      {"one character: a + 1,000,000 combining marks",
       QStringLiteral("a") + QString(1000000, acute)},
      {"one character: an emoji joined by zero-width joiners, 100,001 units",
       QStringLiteral("👨") + QStringLiteral("\u200D👩").repeated(33333)},
      {"one character: a kanji + 50,000 variation selectors, 100,001 units",
       QStringLiteral("葛") + QStringLiteral("\U000E0100").repeated(50000)},
      {"one character: 100,000 Hangul leading jamo", QString(100000, QChar(0x1100))},
      {"31,250 characters of 32 units (a + 31 combining marks)",
       (QStringLiteral("a") + QString(31, acute)).repeated(31250)},
      {"link: 1,000,000-unit address, 1,000,000-unit label",
       QStringLiteral("http://") + QString(1000000, u'a') + QStringLiteral("/m") +
           QString(1000000, QChar(u'字'))},
      {"picture: 1,000,000-unit address",
       QStringLiteral("http://") + QString(1000000, u'a') + QStringLiteral(".jpg"), true},
  };
}

bool Wanted(const Case& text_case, const QStringList& names) {
  if (names.isEmpty()) return true;
  return std::any_of(names.begin(), names.end(), [&](const QString& name) {
    return QString::fromUtf8(text_case.description).contains(name);
  });
}

QWidget* ShownTip() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QTipLabel") && widget->isVisible()) return widget;
  }
  return nullptr;
}

// One request for the tooltip, drawing included: ms. A tip still shown
// would only be moved for the same text, so each run waits until the last
// one is gone.
double PreviewMs(QPushButton* go) {
  QToolTip::hideText();
  if (!QTest::qWaitFor([] { return ShownTip() == nullptr; }, 5000)) qFatal("the tip stays shown");
  QElapsedTimer timer;
  timer.start();
  QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), go->mapToGlobal(QPoint(4, 4)));
  QCoreApplication::sendEvent(go, &hover);
  if (QWidget* tip = ShownTip()) tip->grab();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  velunari::PrepareJapaneseUi(app);
  QStringList names = QCoreApplication::arguments();
  names.removeFirst();

  const std::unique_ptr<velunari::ServedClipboard> clipboard = velunari::ClipboardForThisSession();
  velunari::Form1 form(*clipboard);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  auto* text_box = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
  auto* heart = form.findChild<QCheckBox*>(QStringLiteral("Check1"));
  auto* picture = form.findChild<QCheckBox*>(QStringLiteral("Check2"));
  auto* go = form.findChild<QPushButton*>(QStringLiteral("Command1"));

  bool shown = true;
  for (const Case& text_case : Cases()) {
    if (!Wanted(text_case, names)) continue;
    text_box->setText(text_case.text);
    heart->setChecked(true);
    picture->setChecked(text_case.picture);
    QCoreApplication::processEvents();
    // Nine runs, or fewer where one takes seconds.
    std::vector<double> runs;
    QElapsedTimer spent;
    spent.start();
    while (runs.size() < 9 && (runs.empty() || spent.elapsed() < 10000)) {
      runs.push_back(PreviewMs(go));
    }
    shown = shown && !QToolTip::text().isEmpty();
    std::sort(runs.begin(), runs.end());
    std::printf("%.1f %.1f %zu %s\n", runs[runs.size() / 2], runs.back(), runs.size(),
                text_case.description);
    std::fflush(stdout);
  }
  return shown ? 0 : 1;
}
