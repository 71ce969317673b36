#include "quit_on_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <csignal>

namespace velunari {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// The two ends of the pipe: the handler writes to [0], the event loop reads
// [1].
int pipe_ends[2] = {-1, -1};

void OnSignal(int number) {
  const char byte = static_cast<char>(number);
  // Nothing else is safe in a signal handler; a full pipe already says it.
  [[maybe_unused]] const ssize_t written = ::write(pipe_ends[0], &byte, 1);
}

void Handle(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : kSignals) sigaction(number, &action, nullptr);
}

}  // namespace

QuitOnSignals::QuitOnSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe_ends) != 0) return;
  notifier_ = new QSocketNotifier(pipe_ends[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignals::Quit);
  Handle(OnSignal);
}

QuitOnSignals::~QuitOnSignals() {
  if (notifier_ == nullptr) return;
  Handle(SIG_DFL);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

void QuitOnSignals::Quit() {
  char bytes[16];
  while (::read(pipe_ends[1], bytes, sizeof bytes) > 0) {
  }
  notifier_->setEnabled(false);
  Handle(SIG_DFL);
  QCoreApplication::quit();
}

}  // namespace velunari
