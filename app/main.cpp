#include <QApplication>
#include <memory>

#include "display_check.h"
#include "quit_on_signals.h"
#include "ui/form1.h"
#include "ui/japanese_ui.h"
#include "ui/qt_clipboard.h"

int main(int argc, char* argv[]) {
  auto display_check = std::make_unique<velunari::DisplayCheck>();
  QApplication app(argc, argv);
  display_check.reset();
  velunari::PrepareJapaneseUi(app);

  velunari::QuitOnSignals quit_on_signals;
  velunari::QtClipboard clipboard;
  velunari::Form1 form(clipboard);
  form.show();
  // Returning normally lets Qt hand the clipboard to a clipboard manager.
  return app.exec();
}
