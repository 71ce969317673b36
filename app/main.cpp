#include <QApplication>

#include "ui/form1.h"
#include "ui/japanese_ui.h"
#include "ui/qt_clipboard.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  velunari::PrepareJapaneseUi(app);

  velunari::QtClipboard clipboard;
  velunari::Form1 form(clipboard);
  form.show();
  // Returning normally lets Qt hand the clipboard to a clipboard manager.
  return app.exec();
}
