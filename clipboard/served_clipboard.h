#pragma once

#include <QObject>
#include <memory>

#include "clipboard.h"

namespace velunari {

// A hand-over of the clipboard to the session's clipboard manager, under way.
class ClipboardManagerHandOver : public QObject {
  Q_OBJECT

 signals:
  // The manager answered (kept: it says it took the clipboard), or did not
  // answer in time (kept false).
  void Finished(bool kept);
};

// The system clipboard as the program serves it once it has copied: on X11
// and Wayland the program that copied sends the markup to every reader, for
// as long as the clipboard holds it. What GO copies to, and what
// ClipboardLifetime asks to know when the process may end. Each window
// system whose clipboard this build serves with code of its own has one
// (session_clipboard.h); Qt's clipboard serves elsewhere (QtClipboard).
class ServedClipboard : public QObject, public Clipboard {
  Q_OBJECT

 public:
  // Whether the clipboard still holds what this program put there last, as
  // the window system (not only Qt's own record) says.
  virtual bool Owns() const = 0;
  // Whether a reader is still being sent the markup: it may go on after the
  // clipboard has passed to another program.
  virtual bool TransfersInProgress() const = 0;
  // Starts handing the clipboard to the session's clipboard manager, where
  // the window system has one that will take the markup; nothing otherwise.
  virtual std::unique_ptr<ClipboardManagerHandOver> HandOverToManager() = 0;
  // Whether the window system takes a copy only from a window that has the
  // keyboard (Qt's clipboard on Wayland): a copy from the shell then shows
  // one for the moment of it (CopyFocus).
  virtual bool CopiesOnlyFromAFocusedWindow() const { return false; }
  // Whether the system itself keeps what the program copied, also once the
  // program has ended (Windows, where every format is rendered into the
  // system's memory at the copy): nothing then needs the process to stay.
  virtual bool KeepsCopyAfterExit() const { return false; }

 signals:
  // The clipboard has changed hands: another program copied, or it was
  // emptied.
  void Changed();
  // The last transfer in progress has ended.
  void TransfersEnded();
};

}  // namespace velunari
