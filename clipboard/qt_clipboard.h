#pragma once

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <memory>

#include "clipboard.h"

namespace velunari {

class ClipboardManagerHandOver;
class EncodedMarkup;
class MarkupMimeData;
class PlatformClipboard;

// The system clipboard through Qt. The markup goes on as plain text (UTF-8
// on X11 and Wayland, with X11's Latin-1 targets beside it) and as
// "text/plain;charset=Shift_JIS" in code page 932 for programs that read the
// legacy Japanese encoding. Each encoding is written when a program first
// asks for it and then kept, so that any number of readers share one copy.
// On X11 this program serves every request for it itself.
class QtClipboard : public QObject, public Clipboard {
  Q_OBJECT

 public:
  QtClipboard();
  ~QtClipboard() override;

  bool ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) override;

  // Whether the clipboard still holds what this program put there last, as
  // the window system (not only Qt's own record) says.
  bool Owns() const;

  // The size in bytes of the largest encoding a reader can ask for, or 0
  // when nothing was copied.
  std::size_t LargestEncodingBytes() const;

  // Whether a reader is still being sent the markup in pieces (X11): it may go
  // on after the clipboard has passed to another program.
  bool TransfersInProgress() const;

  // Starts handing the clipboard to the session's clipboard manager, where
  // the window system has one that will take the markup; nothing otherwise.
  std::unique_ptr<ClipboardManagerHandOver> HandOverToManager();

 signals:
  // The clipboard has changed hands: another program copied, or it was
  // emptied.
  void Changed();
  // The last transfer in progress has ended.
  void TransfersEnded();

 private:
  // Qt deletes the markup's data when another program takes the clipboard.
  QPointer<MarkupMimeData> offered_;
  // The window system's own code (platform_clipboard.h), where it has any.
  std::unique_ptr<PlatformClipboard> platform_;
};

}  // namespace velunari
