#pragma once

#include <QString>
#include <optional>
#include <string>

#include "color_value.h"

namespace velunari {

// What --print or --copy is to make: the markup of the window's ＧＯ for
// these inputs, with no window.
struct MarkupRequest {
  bool copy = false;  // --copy; otherwise --print
  ColorValue start_color = kButtonFaceColor;
  ColorValue end_color = kButtonFaceColor;
  bool heart = false;
  bool picture = false;
  bool shift_jis = false;
  // The text arguments as they were given, joined by spaces; none when
  // the texts are the lines of standard input.
  std::optional<std::string> text;
};

// What the command line asks for, read before QApplication exists so that
// the help, the version, a mistyped option and --print need no display.
struct CommandLine {
  // Set when the program is to end at once with this status, its output
  // already printed: 0 after --help or --version, 2 after a usage error.
  std::optional<int> exit_status{};
  // The values of Qt's own -platform and -display, empty when not given.
  QString platform{};
  QString display{};
  // Given --print or --copy.
  std::optional<MarkupRequest> markup{};
};

// Reads the program's own options (-h/--help, -v/--version, --print,
// --copy and what they take) and accepts Qt's (-platform, -display,
// -style, …), which are left in argv for QApplication to take
// (command_line_options.h lists them all). The help and the errors are in
// Japanese under a Japanese locale, English otherwise.
CommandLine ReadCommandLine(int argc, char* argv[]);

}  // namespace velunari
