#include "detached_server.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "command_line_options.h"
#include "localized_text.h"
#include "text_markup.h"

namespace velunari {
namespace {

constexpr int kFailed = 1;

// What the child says when it is ready: one byte. Its end of the pipe
// closing without it means it ended.
constexpr char kReady = 'r';

// Closes the descriptors from `from` to `to`; a range with none is closed
// already.
bool CloseRange(unsigned from, unsigned to) { return from > to || ::close_range(from, to, 0) == 0; }

// The descriptor of a connection to the compositor handed down for Qt to
// use (WAYLAND_SOCKET, as a compositor may start its clients), or -1.
int HandedDownWaylandSocket() {
  const char* number = std::getenv("WAYLAND_SOCKET");
  if (number == nullptr) return -1;
  char* end = nullptr;
  const long fd = std::strtol(number, &end, 10);
  return end != number && *end == '\0' && fd > STDERR_FILENO && fd <= INT_MAX ? static_cast<int>(fd)
                                                                              : -1;
}

// Closes every descriptor the caller handed down but standard input, output
// and error, `ready` and what Qt is to connect through. Where close_range
// fails (Linux before 5.9, a sandbox that refuses it), the open ones are read
// from /proc.
void CloseInherited(int ready) {
  std::vector<int> kept{ready, HandedDownWaylandSocket()};
  std::sort(kept.begin(), kept.end());
  unsigned from = STDERR_FILENO + 1;
  bool closed = true;
  for (const int fd : kept) {
    if (fd < static_cast<int>(from)) continue;
    closed = closed && CloseRange(from, static_cast<unsigned>(fd) - 1);
    from = static_cast<unsigned>(fd) + 1;
  }
  if (closed && CloseRange(from, UINT_MAX)) return;
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return;
  std::vector<int> open;
  while (const dirent* entry = ::readdir(folder)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;
    if (fd > STDERR_FILENO && fd != ::dirfd(folder) &&
        !std::binary_search(kept.begin(), kept.end(), fd)) {
      open.push_back(static_cast<int>(fd));
    }
  }
  ::closedir(folder);
  for (const int fd : open) ::close(fd);
}

void Detach() {
  setsid();
  ::signal(SIGHUP, SIG_IGN);
  // Failing, which "/" hardly can, it keeps the caller's folder.
  [[maybe_unused]] const int in_root = ::chdir("/");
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
    CloseInherited(ready_pipe[1]);
    Detach();
    int told = ready_pipe[1];
    const int status = serve([&told] {
      while (::write(told, &kReady, 1) < 0 && errno == EINTR) {
      }
      ::close(told);
      told = -1;
      LeaveTheTerminal();
    });
    EndServing(status);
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

void EndServing(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace velunari
