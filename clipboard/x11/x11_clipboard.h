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
  // A program that takes the clipboard back whenever another takes it does
  // so within a few milliseconds; a person copying something else, never.
  // Readers on a desktop (a clipboard manager, GNOME's bridge to Wayland)
  // ask at once, which ends the wait sooner.
  static constexpr int kCopyMomentMs = 50;

  // On X11, where the server tells of selection owners (XFixes); nothing
  // elsewhere.
  static std::unique_ptr<PlatformClipboard> ForThisSession(const CurrentMarkup& current);

  ~X11Clipboard() override;

  bool Owns() const override;
  // Waits, as long as a program that takes the clipboard back at once
  // needs (kCopyMomentMs), for a reader or a taker, events other than the
  // user's going on meanwhile.
  bool CopyHolds() override;
  bool TransfersInProgress() const override;
  std::unique_ptr<ClipboardManagerHandOver> HandOverToManager(std::size_t largest_bytes) override;

 private:
  explicit X11Clipboard(std::unique_ptr<X11SelectionServer> server);

  std::unique_ptr<X11SelectionServer> server_;
};

}  // namespace velunari
