#pragma once

#include <memory>

class QRasterWindow;

namespace velunari {

// A Wayland compositor lets a program set the clipboard only while one of
// its windows has the keyboard. Without a window of its own (velunari
// --copy), where Qt's clipboard takes the copy (Wayland without data
// control: GNOME without XWayland), the program shows one for the moment of
// the copy: a single transparent pixel, without a frame and of a fixed
// size, which tiling compositors float rather than tile. On other
// platforms nothing is needed.
//
// Qt 6.4 sends the copy with the serial of the last key, button or
// pointer arrival the window had, not of the keyboard's arrival: none, for
// this window. mutter takes it while no copy since the session began has a
// later serial; sway (wlroots) never does.
class CopyFocus {
 public:
  CopyFocus();
  ~CopyFocus();
  CopyFocus(const CopyFocus&) = delete;
  CopyFocus& operator=(const CopyFocus&) = delete;

  // Shows the window and waits until it has the keyboard; false when the
  // compositor gave it none within timeout_ms. True at once where no window
  // is needed.
  bool Take(int timeout_ms);
  // After the copy: waits until the compositor tells the window what the
  // clipboard now holds, which shows that it took the copy; false when it
  // did not within timeout_ms. (Some take it only after a moment, and not
  // at all if the window has gone meanwhile.) True at once where no window
  // is needed.
  bool Confirmed(int timeout_ms);
  // Closes the window: the clipboard stays the program's.
  void Release();

 private:
  std::unique_ptr<QRasterWindow> window_;
};

}  // namespace velunari
