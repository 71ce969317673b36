#include "session_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

namespace velunari {
namespace {

constexpr std::array kSignals{SIGHUP, SIGTERM, SIGINT};

// The two ends of a connected pair of sockets: the handler writes to [0],
// the event loop reads [1].
int socket_ends[2] = {-1, -1};
// Terminations seen from the parent, which passes on what the terminal and
// the shell send it (see RunWindowProgram), and from elsewhere: a logout or
// pkill sends one to both processes at once, which is still one.
volatile std::sig_atomic_t termination_passed_on = 0;
volatile std::sig_atomic_t termination_seen = 0;

void SetAction(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, nullptr);
}

void SetAction(int number, void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_SIGINFO;
  sigaction(number, &action, nullptr);
}

bool IgnoredAtStart(int number) {
  struct sigaction current {};
  return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Only what is safe in a signal handler, and errno as it was found.
void OnSignal(int number, siginfo_t* info, void*) {
  const int saved_errno = errno;
  if (number != SIGHUP) {
    const bool passed_on = info->si_code == SI_USER && info->si_pid == getppid();
    volatile std::sig_atomic_t& seen = passed_on ? termination_passed_on : termination_seen;
    if (seen != 0) {
      // The second termination signal: the default action, now.
      SetAction(number, SIG_DFL);
      raise(number);
    }
    seen = 1;
  }
  const char byte = static_cast<char>(number);
  // A full socket already holds a byte of the same meaning.
  [[maybe_unused]] const ssize_t written = ::write(socket_ends[0], &byte, 1);
  errno = saved_errno;
}

}  // namespace

SessionSignals::SessionSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, socket_ends) != 0)
    return;
  notifier_ = new QSocketNotifier(socket_ends[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SessionSignals::Deliver);
  for (const int number : kSignals) {
    if (!IgnoredAtStart(number)) SetAction(number, OnSignal);
  }
  // A line on a standard error nobody reads any more (a closed pipe) must
  // not end a program that still serves the clipboard.
  SetAction(SIGPIPE, SIG_IGN);
}

SessionSignals::~SessionSignals() {
  if (notifier_ == nullptr) return;
  for (const int number : kSignals) {
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0 &&
        current.sa_sigaction == OnSignal) {
      SetAction(number, SIG_DFL);
    }
  }
  ::close(socket_ends[0]);
  ::close(socket_ends[1]);
}

void SessionSignals::Deliver() {
  char bytes[16];
  ssize_t count = 0;
  while ((count = ::read(socket_ends[1], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      if (bytes[i] == SIGHUP) {
        if (hung_up_) continue;
        hung_up_ = true;
        // Later hang-ups change nothing.
        SetAction(SIGHUP, SIG_IGN);
        emit HangUp();
      } else if (!terminated_) {
        terminated_ = true;
        emit Terminate();
      }
    }
  }
}

}  // namespace velunari
