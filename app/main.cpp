#include <clocale>

#include "command_line.h"
#include "desktop_program.h"
#include "print_markup.h"

// The program the shell and the desktop entry start. The help, the
// version, a usage error and --print are answered here, with no more of Qt
// loaded than its core; the window and --copy are the desktop program's,
// given the same arguments: --copy's takes this process's place, and this
// process waits for the window's as long as its window is open.
int main(int argc, char* argv[]) {
  // As a C program does: the system's own texts (strerror) in the user's
  // language. The markup depends on no locale: it is written with the
  // program's own UTF-8 and hexadecimal and ICU's root locale.
  std::setlocale(LC_ALL, "");
  const velunari::CommandLine command_line = velunari::ReadCommandLine(argc, argv);
  if (command_line.exit_status) return *command_line.exit_status;
  if (command_line.markup) {
    return command_line.markup->copy ? velunari::RunDesktopProgram(argv)
                                     : velunari::PrintMarkup(*command_line.markup);
  }
  return velunari::RunWindowProgram(argv);
}
