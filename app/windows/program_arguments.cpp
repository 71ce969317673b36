#include "program_arguments.h"

#include "windows_text.h"

// CommandLineToArgvW
#include <shellapi.h>

namespace velunari {

// argv is in the ANSI code page, where a character it lacks is "?": the
// wide command line has every character.
ProgramArguments ReadProgramArguments(int argc, char* argv[]) {
  ProgramArguments arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    for (int i = 0; i < argc; ++i) arguments.text << QString::fromLocal8Bit(argv[i]);
  } else {
    for (int i = 0; i < count; ++i) arguments.text << QString::fromWCharArray(wide[i]);
    LocalFree(wide);
  }
  for (const QString& text : arguments.text) arguments.bytes.push_back(text.toStdString());
  return arguments;
}

}  // namespace velunari
