#pragma once

#include <memory>

#include "platform_clipboard.h"

namespace velunari {

class X11SelectionServer;

// The clipboard on X11: every request for the markup served by the program
// itself (X11SelectionServer), whether the clipboard is still ours asked of
// the X server alone (X11OwnsClipboard), the hand-over to a clipboard
// manager (X11ManagerHandOver).
class X11Clipboard final : public PlatformClipboard {
 public:
  // On X11, where the server tells of selection owners (XFixes); nothing
  // elsewhere.
  static std::unique_ptr<PlatformClipboard> ForThisSession(const CurrentMarkup& current);

  ~X11Clipboard() override;

  bool Owns() const override;
  bool TransfersInProgress() const override;
  std::unique_ptr<ClipboardManagerHandOver> HandOverToManager(std::size_t largest_bytes) override;

 private:
  explicit X11Clipboard(std::unique_ptr<X11SelectionServer> server);

  std::unique_ptr<X11SelectionServer> server_;
};

}  // namespace velunari
