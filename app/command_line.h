#pragma once

#include <QString>
#include <optional>

namespace velunari {

// What the command line asks for, read before QApplication exists so that
// the help, the version and a mistyped option need no display.
struct CommandLine {
  // Set when the program is to end at once with this status, its output
  // already printed: 0 after --help or --version, 2 after a usage error.
  std::optional<int> exit_status;
  // The values of Qt's own -platform and -display, empty when not given.
  QString platform;
  QString display;
};

// Reads the program's own options (-h/--help, -v/--version) and accepts
// Qt's (-platform, -display, -style, …), which are left in argv for
// QApplication to take (command_line_options.h lists them all). The help
// and the errors are in Japanese under a Japanese locale, English otherwise.
CommandLine ReadCommandLine(int argc, char* argv[]);

}  // namespace velunari
