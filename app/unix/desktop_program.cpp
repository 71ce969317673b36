#include "desktop_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "command_line_options.h"
#include "complain.h"
#include "inherited_descriptors.h"
#include "localized_text.h"

namespace velunari {
namespace {

constexpr int kFailed = 1;

// Where the waiting program's pipe is handed down: the number of its
// descriptor.
constexpr const char* kWaitingShellVariable = "VELUNARI_WAITING_SHELL_FD";
// What the desktop program says on it once it serves on without its
// window. Its end of the pipe closing without it means it ended.
constexpr char kServingOn = 's';

// The signals a terminal and a shell send a command, passed on to the
// desktop program: a hang-up closes its window, Ctrl+C and a termination
// end it, Ctrl+\ ends it at once. Ctrl+Z stops only the waiting program:
// the window goes on, as the session's other windows do.
constexpr int kPassedOn[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// The desktop program, beside this program's own file (whatever link or
// folder it was started by); error is set when that file cannot be known.
std::filesystem::path DesktopProgram(std::error_code& error) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / VELUNARI_DESKTOP_PROGRAM).lexically_normal();
}

void SayCannotStart(const std::filesystem::path& program, int error) {
  Complain(WithSystemError(command_line::kCannotStartWindow, error)
               .arg(QString::fromStdString(program.string())));
}

// The signals to pass on: those not ignored when the program started (by
// nohup, say), which the desktop program ignores too.
sigset_t SignalsToPassOn() {
  sigset_t chosen;
  sigemptyset(&chosen);
  for (const int number : kPassedOn) {
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
      sigaddset(&chosen, number);
    }
  }
  return chosen;
}

// In the child: a session of its own, so that the terminal's signals reach
// it only through its parent and it outlives the terminal once it serves
// on; ended with its parent until then (SIGTERM: a hand-over to a
// clipboard manager first). Never returns.
[[noreturn]] void StartInASessionOfItsOwn(const std::filesystem::path& program, char* argv[],
                                          pid_t parent, int waiting, const sigset_t& mask) {
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  setsid();
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(kFailed);
  CloseInheritedDescriptors(waiting);
  fcntl(waiting, F_SETFD, 0);  // kept across exec
  setenv(kWaitingShellVariable, std::to_string(waiting).c_str(), 1);
  ::execv(program.c_str(), argv);
  SayCannotStart(program, errno);
  _exit(kFailed);
}

// The status of a child that ended: its exit status, or, ended by a
// signal, that signal raised here, so that the shell sees what it would
// have seen of the desktop program itself (no core dump of this one).
int EndAsItEnded(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (!WIFSIGNALED(wait_status)) return kFailed;
  const int number = WTERMSIG(wait_status);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  ::signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
  return 128 + number;
}

// Waits for the child to end or to say that it serves on, passing on the
// signals that arrive meanwhile (blocked, read from a signalfd). Without a
// signalfd, they end this process as they would, and the child with it.
int WaitFor(pid_t child, int waiting, const sigset_t& passed_on, const sigset_t& mask) {
  const int signal_fd = signalfd(-1, &passed_on, SFD_CLOEXEC | SFD_NONBLOCK);
  if (signal_fd < 0) sigprocmask(SIG_SETMASK, &mask, nullptr);
  for (;;) {
    pollfd waits[] = {{waiting, POLLIN, 0}, {signal_fd, POLLIN, 0}};
    if (::poll(waits, signal_fd < 0 ? 1 : 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    signalfd_siginfo received{};
    while (signal_fd >= 0 && ::read(signal_fd, &received, sizeof received) == sizeof received) {
      ::kill(child, static_cast<int>(received.ssi_signo));
    }
    if (waits[0].revents == 0) continue;
    char said = 0;
    ssize_t got = 0;
    while ((got = ::read(waiting, &said, 1)) < 0 && errno == EINTR) {
    }
    if (got == 1 && said == kServingOn) return 0;
    if (got <= 0) break;
  }
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0) {
    if (errno != EINTR) return kFailed;
  }
  return EndAsItEnded(wait_status);
}

}  // namespace

int RunDesktopProgram(char* argv[]) {
  std::error_code error;
  const std::filesystem::path program = DesktopProgram(error);
  if (!error) {
    ::execv(program.c_str(), argv);
    error.assign(errno, std::generic_category());
  }
  SayCannotStart(program, error.value());
  return kFailed;
}

int RunWindowProgram(char* argv[]) {
  std::error_code error;
  const std::filesystem::path program = DesktopProgram(error);
  if (error) {
    SayCannotStart(program, error.value());
    return kFailed;
  }
  int waiting[2];
  if (::pipe2(waiting, O_CLOEXEC) != 0) {
    SayCannotStart(program, errno);
    return kFailed;
  }
  const sigset_t passed_on = SignalsToPassOn();
  sigset_t mask;
  sigprocmask(SIG_BLOCK, &passed_on, &mask);
  std::fflush(nullptr);
  const pid_t parent = getpid();
  const pid_t child = ::fork();
  const int fork_error = errno;
  if (child == 0) {
    ::close(waiting[0]);
    StartInASessionOfItsOwn(program, argv, parent, waiting[1], mask);
  }
  ::close(waiting[1]);
  if (child < 0) {
    ::close(waiting[0]);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    SayCannotStart(program, fork_error);
    return kFailed;
  }
  return WaitFor(child, waiting[0], passed_on, mask);
}

WaitingShell::WaitingShell() {
  const int fd = DescriptorNamedBy(kWaitingShellVariable);
  unsetenv(kWaitingShellVariable);
  struct stat about {};
  // Only a pipe handed down for it: the variable may have come from
  // elsewhere.
  if (fd < 0 || ::fstat(fd, &about) != 0 || !S_ISFIFO(about.st_mode)) return;
  fd_ = fd;
  fcntl(fd_, F_SETFD, FD_CLOEXEC);
}

WaitingShell::~WaitingShell() {
  if (fd_ >= 0) ::close(fd_);
}

void WaitingShell::Release() {
  if (fd_ < 0) return;
  prctl(PR_SET_PDEATHSIG, 0);
  LeaveTheTerminal();
  // Failing, which "/" hardly can, it keeps the caller's folder.
  [[maybe_unused]] const int in_root = ::chdir("/");
  while (::write(fd_, &kServingOn, 1) < 0 && errno == EINTR) {
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace velunari
