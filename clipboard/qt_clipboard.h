#pragma once

#include <QPointer>
#include <cstddef>
#include <memory>

#include "served_clipboard.h"

namespace velunari {

class EncodedMarkup;
class MarkupMimeData;
class PlatformClipboard;

// The system clipboard through Qt. The markup goes on as plain text (UTF-8
// on X11 and Wayland, with X11's Latin-1 targets beside it) and as
// "text/plain;charset=Shift_JIS" in code page 932 for programs that read the
// legacy Japanese encoding. Each encoding is written when a program first
// asks for it and then kept, so that any number of readers share one copy.
// On X11 this program serves every request for it itself.
class QtClipboard : public ServedClipboard {
  Q_OBJECT

 public:
  QtClipboard();
  ~QtClipboard() override;

  bool ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) override;

  bool Owns() const override;

  // The size in bytes of the largest encoding a reader can ask for, or 0
  // when nothing was copied.
  std::size_t LargestEncodingBytes() const;

  // Readers are sent the markup in pieces on X11 alone.
  bool TransfersInProgress() const override;

  std::unique_ptr<ClipboardManagerHandOver> HandOverToManager() override;

 private:
  // Qt deletes the markup's data when another program takes the clipboard.
  QPointer<MarkupMimeData> offered_;
  // The window system's own code (platform_clipboard.h), where it has any.
  std::unique_ptr<PlatformClipboard> platform_;
};

}  // namespace velunari
