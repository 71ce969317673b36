#pragma once

#include <QObject>

namespace velunari {

// The session's signals as events of the event loop, as on Unix. Windows
// sends a program with a window none: the end of the session reaches it as
// Qt's own close of its windows, and Ctrl+C or a closed console reach the
// program the shell started (desktop_program.h), which closes the window.
// So these are never emitted.
class SessionSignals : public QObject {
  Q_OBJECT

 signals:
  void HangUp();
  void Terminate();
};

}  // namespace velunari
