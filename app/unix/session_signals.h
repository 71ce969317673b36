#pragma once

#include <QObject>

class QSocketNotifier;

namespace velunari {

// The signals a session sends, as events of the event loop. A hang-up (the
// terminal closed) closes the window, once: a closing terminal sends two,
// and neither ends a program that still serves the clipboard. A termination
// (logout, Ctrl+C) asks the program to end; a second one ends it at once,
// as the default action does: a second from the same sender, as the parent
// that passes on the terminal's signals is one and a logout may signal the
// parent and this process at once. A signal that was ignored when the program
// started (nohup, a script's background job) stays ignored. The handlers
// only write to a socket; the rest happens in the event loop.
class SessionSignals : public QObject {
  Q_OBJECT

 public:
  SessionSignals();
  ~SessionSignals() override;

 signals:
  void HangUp();
  void Terminate();

 private:
  void Deliver();

  QSocketNotifier* notifier_ = nullptr;
  bool hung_up_ = false;
  bool terminated_ = false;
};

}  // namespace velunari
