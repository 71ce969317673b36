// Time from the request for ＧＯ's tooltip until the preview is shown, with
// a pasted text of a million characters (with emoji), heart ticked: the
// preview measures all of the markup and writes the start of it. Prints:
// characters, then the median and the slowest of the runs in ms.
#include <QApplication>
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
#include "qt_clipboard.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  velunari::PrepareJapaneseUi(app);
  constexpr int kCharacters = 1000000;
  QString text;
  for (int i = 0; i < kCharacters; ++i) {
    text += i % 10 == 9 ? QStringLiteral("😀") : QString(QStringLiteral("こんにちは世界")[i % 7]);
  }

  velunari::QtClipboard clipboard;
  velunari::Form1 form(clipboard);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  form.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(text);
  QPushButton* go = form.findChild<QPushButton*>(QStringLiteral("Command1"));
  QCoreApplication::processEvents();

  std::vector<double> runs;
  for (int run = 0; run < 9; ++run) {
    QToolTip::hideText();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), go->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(go, &hover);
    runs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(runs.begin(), runs.end());
  std::printf("%d %.1f %.1f\n", kCharacters, runs[runs.size() / 2], runs.back());
  return QToolTip::text().isEmpty() ? 1 : 0;
}
