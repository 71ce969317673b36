/*
 * Forks a child to run the given serve function while the parent waits on a pipe. One byte from
 * the child means it is ready: the parent returns 0 and the child serves on. The pipe closing
 * without it makes the parent reap the child and return its status.
 */
#include "detached_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "command_line_options.h"
#include "inherited_descriptors.h"
#include "localized_text.h"
#include "text_markup.h"

namespace velunari {
namespace {

constexpr int kFailed = 1;

// What the child says when it is ready: one byte. Its end of the pipe
// closing without it means it ended.
constexpr char kReady = 'r';

void Detach() {
  setsid();
  ::signal(SIGHUP, SIG_IGN);
  // Failing, which "/" hardly can, it keeps the caller's folder.
  [[maybe_unused]] const int in_root = ::chdir("/");
}

}  // namespace

int RunDetached(const std::function<int(const std::function<void()>& ready)>& serve) {
  // Text still buffered at the fork would be written twice, as EndServing flushes the child's
  // copy.
  std::fflush(nullptr);
  int ready_pipe[2];
  if (::pipe2(ready_pipe, O_CLOEXEC) != 0) {
    Complain(WithSystemError(command_line::kCannotServe, errno));
    return kFailed;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    Complain(WithSystemError(command_line::kCannotServe, errno));
    ::close(ready_pipe[0]);
    ::close(ready_pipe[1]);
    return kFailed;
  }
  if (child == 0) {
    ::close(ready_pipe[0]);
    CloseInheritedDescriptors(ready_pipe[1]);
    Detach();
    int told = ready_pipe[1];
    const int status = serve([&told] {
      while (::write(told, &kReady, 1) < 0 && errno == EINTR) {
      }
      ::close(told);
      // A repeated call then fails on -1 instead of reaching a reused descriptor.
      told = -1;
      LeaveTheTerminal();
    });
    EndServing(status);
  }

  ::close(ready_pipe[1]);
  char said = 0;
  ssize_t got;
  // Sees end of file only because the parent closed its own write end.
  while ((got = ::read(ready_pipe[0], &said, 1)) < 0 && errno == EINTR) {
  }
  ::close(ready_pipe[0]);
  if (got == 1 && said == kReady) return 0;
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : kFailed;
}

// _Exit skips the exit handlers inherited from the parent and flushes nothing itself.
void EndServing(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace velunari
