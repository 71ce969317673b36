#pragma once

#include <memory>

#include "qt_clipboard.h"

namespace velunari {

class X11SelectionServer;

// The clipboard on X11: Qt's clipboard holds the markup, and the program
// answers every request for it itself (X11SelectionServer); whether the
// clipboard is still ours is asked of the X server alone
// (X11OwnsClipboard), which tells of every other owner (XFixes); the
// markup goes to a clipboard manager when the program would end
// (X11ManagerHandOver).
class X11Clipboard final : public QtClipboard {
  Q_OBJECT

 public:
  // A program that takes the clipboard back whenever another takes it does
  // so within a few milliseconds; a person copying something else, never.
  // Readers on a desktop (a clipboard manager, GNOME's bridge to Wayland)
  // ask at once, which ends the wait sooner.
  static constexpr int kCopyMomentMs = 50;

  // On X11, where the server tells of selection owners (XFixes); nothing
  // elsewhere.
  static std::unique_ptr<X11Clipboard> ForThisSession();

  ~X11Clipboard() override;

  // A copy holds only if no program took the clipboard back at once,
  // before any program had read it: a program that keeps taking it would
  // otherwise have the copy reported as made, and the markup lost with the
  // text. Waits kCopyMomentMs for a reader or a taker, events other than
  // the user's going on meanwhile.
  bool ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) override;
  bool Owns() const override;
  bool TransfersInProgress() const override;
  std::unique_ptr<ClipboardManagerHandOver> HandOverToManager() override;

 private:
  X11Clipboard();

  std::unique_ptr<X11SelectionServer> server_;
};

}  // namespace velunari
