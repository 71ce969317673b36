#include "session_signals.h"

#include <QMetaObject>
#include <atomic>

#include "windows_text.h"

namespace velunari {
namespace {

std::atomic<SessionSignals*> listener = nullptr;

// On a thread of the console's: handed to the event loop.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  SessionSignals* session = listener;
  if (session == nullptr || (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)) return FALSE;
  QMetaObject::invokeMethod(session, &SessionSignals::Terminate, Qt::QueuedConnection);
  return TRUE;
}

}  // namespace

SessionSignals::SessionSignals() {
  listener = this;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

SessionSignals::~SessionSignals() {
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  listener = nullptr;
}

}  // namespace velunari
