#pragma once

namespace velunari {

// Replaces this process with the desktop program (the window, and --copy's
// server, which need Qt Gui), given the same arguments: the program the
// shell starts has only Qt's core loaded, so that --print and --help start
// as fast as a shell tool. The desktop program lies at VELUNARI_DESKTOP_PROGRAM
// from this program's folder, installed as in the build tree. Returns only
// when it cannot be run, with the exit status, having said why.
int RunDesktopProgram(char* argv[]);

}  // namespace velunari
