#pragma once

#include <QObject>
#include <cstddef>
#include <functional>
#include <memory>

namespace velunari {

class MarkupMimeData;

// A hand-over of the clipboard to the session's clipboard manager, under way.
class ClipboardManagerHandOver : public QObject {
  Q_OBJECT

 signals:
  // The manager answered (kept: it says it took the clipboard), or did not
  // answer in time (kept false).
  void Finished(bool kept);
};

// What a window system's own code adds to Qt's clipboard where Qt's falls
// short: serving the markup's readers, knowing whether the clipboard is
// still ours without asking its owner, handing it to a clipboard manager.
// Each system has a folder of clipboard/ that implements this.
class PlatformClipboard : public QObject {
  Q_OBJECT

 public:
  // The clipboard's markup while it is this program's, or nothing.
  using CurrentMarkup = std::function<const MarkupMimeData*()>;

  // The code of the window system the program runs on, from those this
  // build has; nothing where Qt's clipboard serves alone.
  static std::unique_ptr<PlatformClipboard> ForThisSession(const CurrentMarkup& current);

  // Whether the window system names this program as the clipboard's owner.
  virtual bool Owns() const = 0;
  // Asked right after a copy: whether it holds, that is, whether no program
  // took the clipboard back at once, before any program had read it. A
  // program that keeps taking the clipboard would otherwise have the copy
  // reported as made, and the markup lost with the text.
  virtual bool CopyHolds() { return Owns(); }
  // Whether a reader is still being sent the markup: it may go on after the
  // clipboard has passed to another program.
  virtual bool TransfersInProgress() const = 0;
  // Starts handing the clipboard to the session's clipboard manager, where
  // one will take every encoding (at most largest_bytes each); nothing
  // otherwise.
  virtual std::unique_ptr<ClipboardManagerHandOver> HandOverToManager(
      std::size_t largest_bytes) = 0;

 signals:
  // Another program has taken the clipboard (or it was emptied).
  void Taken();
  // No transfer is in progress any more.
  void TransfersEnded();
};

}  // namespace velunari
