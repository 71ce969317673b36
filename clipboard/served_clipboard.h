#pragma once

#include <QObject>
#include <memory>

#include "clipboard.h"

namespace velunari {

class ClipboardManagerHandOver;

// A clipboard the program serves itself once it has copied: what
// ClipboardLifetime asks of it to know when the process may end. Qt's
// clipboard (QtClipboard), or one the program may set with no window
// (windowless_clipboard.h), which the window then takes as well.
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

 signals:
  // The clipboard has changed hands: another program copied, or it was
  // emptied.
  void Changed();
  // The last transfer in progress has ended.
  void TransfersEnded();
};

}  // namespace velunari
