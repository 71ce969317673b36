#pragma once

#include <QObject>

namespace velunari {

// The session's signals as events of the event loop, as on Unix. Windows
// sends a program with a window no signals: the end of the session reaches
// it as Qt's own close of its windows, and Ctrl+C and the console's close
// go to the console's programs, of which the window's is none on Windows
// (velunari.exe, which started it, closes its window then; see
// desktop_program.h). Where the program has a console all the same (Wine
// gives it its starter's), Ctrl+C and Ctrl+Break ask it to end, as SIGINT
// does on Unix, instead of ending it from the console's thread.
class SessionSignals : public QObject {
  Q_OBJECT

 public:
  SessionSignals();
  ~SessionSignals() override;

 signals:
  void HangUp();
  void Terminate();
};

}  // namespace velunari
