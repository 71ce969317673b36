#pragma once

#include <QStringList>
#include <string>
#include <vector>

namespace velunari {

// The program's arguments as it was given them, its name first: as text,
// for reading the options, and as bytes in UTF-8 (or whatever the shell
// gave), the texts of --print and --copy, which are checked as UTF-8 with
// them. On Unix, argv's own bytes, read as text in the locale's encoding;
// on Windows, the wide command line's (GetCommandLineW), whatever the ANSI
// code page (unix/program_arguments.cpp, windows/program_arguments.cpp).
struct ProgramArguments {
  QStringList text;
  std::vector<std::string> bytes;
};
ProgramArguments ReadProgramArguments(int argc, char* argv[]);

}  // namespace velunari
