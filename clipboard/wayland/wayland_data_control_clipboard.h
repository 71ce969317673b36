#pragma once

#include <memory>

#include "served_clipboard.h"

class QThread;

namespace velunari {

class DataControlConnection;

// The clipboard on Wayland through wlroots' data control protocol, which
// lets a program set a seat's clipboard with no window: sway and kwin offer
// it, mutter does not. The copy from the shell takes it, and so does the
// window's ＧＯ: Qt's Wayland clipboard writes each reader's copy whole and
// blocking on the main thread, so that a reader that stops reading would
// freeze the window and every other reader. Here each reader's pipe is
// written without blocking, and one that stalls is dropped
// (DataControlConnection).
//
// The connection is served on a thread of its own. To Qt's clipboard the
// markup set here is another program's: the window's text box pastes it
// by reading its pipe on the main thread, and waits on it meanwhile, so the
// pipe must be written from another thread. The markup is read there alone
// (a gradient measures its encodings when first asked): the main thread
// hands it over, waiting until the compositor has taken it or not, and asks
// only Owns() and TransfersInProgress(); the connection's signals reach
// this object queued.
class WaylandDataControlClipboard final : public ServedClipboard {
 public:
  // On Wayland, where the compositor offers data control; nothing elsewhere.
  static std::unique_ptr<WaylandDataControlClipboard> ForThisSession();

  ~WaylandDataControlClipboard() override;

  // False when the compositor has no seat, or did not make the markup the
  // seat's clipboard.
  bool ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) override;

  // The markup set here, or what the window's text box copied through Qt's
  // clipboard since: either is this program's to serve.
  bool Owns() const override;
  bool TransfersInProgress() const override;
  // Wayland hands nothing to a clipboard manager.
  std::unique_ptr<ClipboardManagerHandOver> HandOverToManager() override;

 private:
  WaylandDataControlClipboard();

  std::unique_ptr<QThread> thread_;
  // Lives on thread_, while it runs.
  DataControlConnection* connection_ = nullptr;
};

}  // namespace velunari
