#pragma once

namespace velunari {

// Runs the desktop program (velunariw.exe, beside this one: the window and
// --copy, which need Qt Gui) with this program's command line and its
// standard input, output and error, waits for it and returns its exit
// status, as a shell expects of a program it waits for. velunari.exe is a
// console program, which a shell waits for and whose output it shows;
// velunariw.exe is the program of the window alone, which the Start menu
// starts with no console. Ctrl+C, Ctrl+Break and the console's close close
// the window as its close box does. When it cannot be run, says why and
// returns 1.
int RunDesktopProgram(char* argv[]);

// The window: the same, for on Windows the window's program ends with its
// window (the clipboard keeps the copy), and the console waits for no more.
inline int RunWindowProgram(char* argv[]) { return RunDesktopProgram(argv); }

// Nothing to tell the waiting console program: it waits for the window's
// program to end, which it does as its window closes.
class WaitingShell {
 public:
  void Release() {}
};

}  // namespace velunari
