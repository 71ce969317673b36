// Time per typed key in Velunari's text box holding a long text, against a
// bare QLineEdit holding the same text in the same font: Qt's own line
// layout is the floor. Prints: characters, ms per key in Text1, in the bare
// line edit, and their ratio.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <limits>

#include "fonts.h"
#include "form1.h"
#include "japanese_ui.h"
#include "session_clipboard.h"

namespace {

constexpr int kKeys = 100;

// Milliseconds a key takes, painting included, in a line edit that holds text.
double MsPerKey(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setFocus();
  QCoreApplication::processEvents();
  QElapsedTimer timer;
  timer.start();
  for (int key = 0; key < kKeys; ++key) {
    QTest::keyClick(edit, key % 2 == 0 ? Qt::Key_A : Qt::Key_Backspace);
    QCoreApplication::processEvents();
  }
  return static_cast<double>(timer.nsecsElapsed()) / 1e6 / kKeys;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  velunari::PrepareJapaneseUi(app);
  const int characters = argc > 1 ? std::atoi(argv[1]) : 100000;
  QString text;
  for (int i = 0; i < characters; ++i) text += QStringLiteral("こんにちは世界")[i % 7];

  const std::unique_ptr<velunari::ServedClipboard> clipboard = velunari::ClipboardForThisSession();
  velunari::Form1 form(*clipboard);
  form.show();
  QLineEdit bare;
  bare.setMaxLength(std::numeric_limits<int>::max());
  bare.setFont(velunari::GothicFont());
  bare.resize(313, 25);
  bare.show();
  if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&bare)) return 1;

  const double velunari_ms = MsPerKey(form.findChild<QLineEdit*>(QStringLiteral("Text1")), text);
  const double bare_ms = MsPerKey(&bare, text);
  std::printf("%d %.3f %.3f %.2f\n", characters, velunari_ms, bare_ms, velunari_ms / bare_ms);
  return 0;
}
