#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <cstddef>
#include <memory>

#include "served_clipboard.h"

namespace velunari {

// Hands the clipboard to the X11 clipboard manager (the owner of the
// CLIPBOARD_MANAGER selection), as a program does before it ends: a
// SAVE_TARGETS request, upon which the manager asks for every target and
// keeps what it gets.
//
// Qt makes this request itself, but only while its platform code is being
// destroyed, after its event dispatcher is gone: the manager's requests (and
// anyone else's) are then served by Qt's own code, not by the program's
// (X11SelectionServer), which never sees them. Here the hand-over runs
// inside the event loop, with the program's server answering.
class X11ManagerHandOver : public ClipboardManagerHandOver, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  // Starts a hand-over when the program runs on X11, a manager is there,
  // and each encoding (at most largest_bytes) fits in the one request a
  // manager is known to read; nothing otherwise.
  static std::unique_ptr<X11ManagerHandOver> Start(std::size_t largest_bytes);

  ~X11ManagerHandOver() override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  X11ManagerHandOver(xcb_connection_t* connection, xcb_window_t requestor, xcb_atom_t manager,
                     xcb_atom_t save_targets, xcb_atom_t property);
  void Finish(bool kept);

  xcb_connection_t* connection_;
  xcb_window_t requestor_;  // a window of ours that receives the manager's answer
  xcb_atom_t manager_;      // the CLIPBOARD_MANAGER selection
  xcb_atom_t save_targets_;
  xcb_atom_t property_;  // where the manager is to answer
  QTimer timeout_;
  bool finished_ = false;
};

}  // namespace velunari
