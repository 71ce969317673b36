#include <QApplication>
#include <QLoggingCategory>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "clipboard_lifetime.h"
#include "close_hides_window.h"
#include "command_line.h"
#include "command_line_options.h"
#include "copy_markup.h"
#include "default_platform.h"
#include "desktop_program.h"
#include "display_check.h"
#include "form1.h"
#include "japanese_ui.h"
#include "localized_text.h"
#include "print_markup.h"
#include "program_name.h"
#include "session_clipboard.h"
#include "session_input_method.h"
#include "session_signals.h"
#include "text_markup.h"
#include "velunari_version.h"

// The desktop program: the window, and the server of a copy made from the
// shell. The program the shell starts (main.cpp) runs it with the same
// arguments for everything but the help, the version and --print (which it
// still answers when started itself): in its own place for --copy, and for
// the window in a session of its own while it waits.
int main(int argc, char* argv[]) {
  velunari::WaitingShell waiting_shell;
  // As main.cpp, before Qt sets it the same way.
  std::setlocale(LC_ALL, "");
  const velunari::CommandLine command_line = velunari::ReadCommandLine(argc, argv);
  if (command_line.exit_status) return *command_line.exit_status;
  // No window: --print needs no display at all.
  if (command_line.markup) {
    return command_line.markup->copy ? velunari::CopyMarkup(command_line, argc, argv)
                                     : velunari::PrintMarkup(*command_line.markup);
  }
  velunari::NameTheProgram();

  auto display_check = std::make_unique<velunari::DisplayCheck>(command_line);
  // What the user left to Qt, chosen for the desktop, once the check has
  // read what the user chose. (The environment is the program's own: it
  // starts no other program.)
  const QByteArray platform = velunari::DefaultPlatform(command_line.platform);
  if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
  if (!qEnvironmentVariableIsSet("QT_IM_MODULE")) {
    const QByteArray module =
        velunari::SessionInputMethodModule(velunari::FirstPlatform(command_line.platform));
    if (!module.isEmpty()) qputenv("QT_IM_MODULE", module);
  }
  // Qt 6.8's Wayland text input warns as the window closes, when the
  // compositor says the keyboard left the surface that closing has just
  // destroyed: nothing is wrong, and nothing is for the user to do.
  // (QT_LOGGING_RULES still shows it.)
  QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.wayland.textinput.warning=false"));
  QApplication app(argc, argv);
  display_check.reset();
  velunari::PrepareJapaneseUi(app);

  velunari::SessionSignals session_signals;
  // The text box's own copy and paste are Qt's everywhere.
  const std::unique_ptr<velunari::ServedClipboard> clipboard = velunari::ClipboardForThisSession();
  velunari::ClipboardLifetime lifetime(*clipboard);
  velunari::Form1 form(*clipboard);
  // Closing the window ends the program only once the clipboard no longer
  // needs it.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  velunari::CloseHidesWindow close_hides(form);
  QObject::connect(&close_hides, &velunari::CloseHidesWindow::Closed, &lifetime,
                   &velunari::ClipboardLifetime::WindowClosed);
  QObject::connect(&session_signals, &velunari::SessionSignals::HangUp, &app,
                   &QApplication::closeAllWindows);
  QObject::connect(&session_signals, &velunari::SessionSignals::Terminate, &lifetime,
                   &velunari::ClipboardLifetime::EndRequested);
  // Once the window has closed, the shell's prompt comes back while the
  // process serves the markup, as --copy's does.
  QObject::connect(
      &lifetime, &velunari::ClipboardLifetime::ServesWithoutTheWindow, &app,
      [&waiting_shell](bool markup_stays) {
        if (markup_stays) {
          velunari::Complain(velunari::InUserLanguage(velunari::command_line::kMarkupStays));
        }
        waiting_shell.Release();
      });
  form.show();
  const int status = app.exec();

  // WORKAROUND: Qt 6.4's Wayland plugin can deadlock as it takes its display
  // down (its event thread waits in wl_display_read_events for a read the
  // main thread never makes), and the closed program would never end. And
  // on X11, a selection Qt still holds would go to a clipboard manager a
  // second time, served by Qt's own code instead of the program's (see
  // ClipboardLifetime). Neither teardown has anything left to do.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
      velunari::ClipboardLifetime::QtStillHoldsASelection()) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
