#pragma once

#include <memory>

#include "served_clipboard.h"

struct HWND__;

namespace velunari {

// The clipboard on Windows, set through the system's own calls. Qt's would
// make CF_TEXT from the text in the user's ANSI code page (with "?" for the
// heart and for whatever the code page lacks) and render its formats only
// when a program asks or when Qt's application ends. Here each format is
// rendered at the copy, as a Japanese Windows program reads it: the markup
// in CF_UNICODETEXT, its Shift_JIS in CF_TEXT (code page 932: the heart as
// the byte 0xA9, references for what the code page lacks; the bytes of the
// Shift_JIS form on X11 and Wayland) and Japanese (0x0411) in CF_LOCALE. The
// system then holds all of it, also once the program has ended.
class WindowsClipboard final : public ServedClipboard {
  Q_OBJECT

 public:
  // On Qt's Windows platform; nothing elsewhere (Qt's offscreen platform).
  static std::unique_ptr<WindowsClipboard> ForThisSession();

  ~WindowsClipboard() override;

  // Renders every format first, then holds the clipboard only for handing
  // them over. Another program may have it open for a moment: the copy is
  // tried for a little while before it counts as refused.
  bool ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) override;
  bool Owns() const override;
  // Every reader takes the rendered formats from the system.
  bool TransfersInProgress() const override { return false; }
  std::unique_ptr<ClipboardManagerHandOver> HandOverToManager() override { return nullptr; }
  bool KeepsCopyAfterExit() const override { return true; }

 private:
  explicit WindowsClipboard(HWND__* owner);

  // A message-only window of the program's own: the clipboard's owner.
  HWND__* owner_;
};

}  // namespace velunari
