#pragma once

namespace velunari {

// Replaces this process with the desktop program (the window, and --copy's
// server, which need Qt Gui), given the same arguments: the program the
// shell starts has only Qt's core loaded, so that --print and --help start
// as fast as a shell tool. The desktop program lies at VELUNARI_DESKTOP_PROGRAM
// from this program's folder, installed as in the build tree. Returns only
// when it cannot be run, with the exit status, having said why.
int RunDesktopProgram(char* argv[]);

// Runs the desktop program for the window in a child process in a session
// of its own, with none of this process's descriptors but standard input,
// output and error (and a compositor's connection handed down for Qt), and
// waits for it as the shell waits for a command: the hang-up, Ctrl+C,
// Ctrl+\ and termination signals this process is sent go on to it. Returns
// its exit status once it has ended (or ends by the signal that ended it),
// or 0 as soon as it says, through WaitingShell, that the window has closed
// and it serves the clipboard on out of the terminal's reach.
int RunWindowProgram(char* argv[]);

// In the desktop program, for the program that waits for it
// (RunWindowProgram): the pipe it waits on, handed down in the environment
// and taken out of it at once, so that nothing started later holds it.
// Nothing when the desktop program was started otherwise.
class WaitingShell {
 public:
  WaitingShell();
  ~WaitingShell();
  WaitingShell(const WaitingShell&) = delete;
  WaitingShell& operator=(const WaitingShell&) = delete;

  // The window has closed and the process serves the clipboard on: the
  // waiting program returns to the shell, and this process goes on out of
  // the terminal's reach, its standard input, output and error on
  // /dev/null, "/" its folder, and no longer ended with its parent. Once.
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace velunari
