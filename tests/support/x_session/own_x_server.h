#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace velunari::e2e {

// Runs `run` (which makes the application object and the tests) with an X
// server of its own as this process's display, for tests of the Qt clipboard
// code in the test's own process; the server ends with it. The server comes
// first: Qt connects to it as it starts.
inline int WithOwnXServer(const std::function<int()>& run) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return 1;
  const std::string fd = std::to_string(pipe_ends[1]);
  const pid_t server = fork();
  if (server == 0) {
    // Whatever happens to the test, the server does not outlive it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(pipe_ends[0]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", nullptr);
    _exit(127);
  }
  close(pipe_ends[1]);
  if (server < 0) {
    std::fprintf(stderr, "Xvfb could not be started\n");
    return 1;
  }
  // The server writes the number, then a newline: read up to it.
  std::string number;
  char byte = 0;
  while (read(pipe_ends[0], &byte, 1) == 1 && byte != '\n') number += byte;
  close(pipe_ends[0]);
  if (byte != '\n' || number.empty()) {
    std::fprintf(stderr, "Xvfb did not start (is it installed?)\n");
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return 1;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("WAYLAND_DISPLAY");
  const int status = run();
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  return status;
}

}  // namespace velunari::e2e
