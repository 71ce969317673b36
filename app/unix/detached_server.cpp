#include "detached_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace velunari {
namespace {

constexpr int kFailed = 1;

// What the child says when it is ready: one byte. Its end of the pipe
// closing without it means it ended.
constexpr char kReady = 'r';

void Detach() {
  setsid();
  ::signal(SIGHUP, SIG_IGN);
  if (chdir("/") != 0) std::perror("velunari: chdir /");
}

void LeaveTheTerminal() {
  std::fflush(nullptr);
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return;
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
  ::close(null);
}

}  // namespace

int RunDetached(const std::function<int(const std::function<void()>& ready)>& serve) {
  std::fflush(nullptr);
  int ready_pipe[2];
  if (::pipe2(ready_pipe, O_CLOEXEC) != 0) {
    std::perror("velunari: pipe");
    return kFailed;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("velunari: fork");
    return kFailed;
  }
  if (child == 0) {
    ::close(ready_pipe[0]);
    Detach();
    int told = ready_pipe[1];
    const int status = serve([&told] {
      while (::write(told, &kReady, 1) < 0 && errno == EINTR) {
      }
      ::close(told);
      told = -1;
      LeaveTheTerminal();
    });
    // Nothing is left to clean up: Qt's teardown would only hand the
    // clipboard to a manager a second time, or hang on Wayland (see main).
    std::fflush(nullptr);
    std::_Exit(status);
  }

  ::close(ready_pipe[1]);
  char said = 0;
  ssize_t got;
  while ((got = ::read(ready_pipe[0], &said, 1)) < 0 && errno == EINTR) {
  }
  ::close(ready_pipe[0]);
  if (got == 1 && said == kReady) return 0;
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : kFailed;
}

}  // namespace velunari
