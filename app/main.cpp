#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <memory>

#include "command_line.h"
#include "display_check.h"
#include "form1.h"
#include "japanese_ui.h"
#include "qt_clipboard.h"
#include "quit_on_signals.h"

int main(int argc, char* argv[]) {
  const velunari::CommandLine command_line = velunari::ReadCommandLine(argc, argv);
  if (command_line.exit_status) return *command_line.exit_status;
  // Before the window exists: compositors and taskbars match it to the
  // installed desktop entry and its icon by this name.
  QCoreApplication::setApplicationName(QStringLiteral("Velunari"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VELUNARI_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(VELUNARI_APP_ID));

  auto display_check = std::make_unique<velunari::DisplayCheck>(command_line);
  QApplication app(argc, argv);
  display_check.reset();
  velunari::PrepareJapaneseUi(app);

  velunari::QuitOnSignals quit_on_signals;
  velunari::QtClipboard clipboard;
  velunari::Form1 form(clipboard);
  form.show();
  const int status = app.exec();
  // WORKAROUND: Qt 6.4's Wayland plugin can deadlock as it takes its display
  // down (its event thread waits in wl_display_read_events for a read the
  // main thread never makes), and the closed program would never end.
  // Wayland has no clipboard hand-over at exit, so ending here loses nothing.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    std::fflush(nullptr);
    _exit(status);
  }
  // Returning normally lets Qt hand the clipboard to a clipboard manager.
  return status;
}
