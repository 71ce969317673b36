#pragma once

#include <memory>

class QRasterWindow;

namespace velunari {

// A Wayland compositor lets a program set the clipboard only while one of
// its windows has the keyboard. Without a window of its own (velunari
// --copy), the program shows one for the moment of the copy: a single
// transparent pixel, without a frame and of a fixed size, which tiling
// compositors float rather than tile. On other platforms (X11) nothing is
// needed.
//
// Measured: mutter and kwin take the copy from the focused window. sway
// (wlroots) takes one only with the serial of an input event the window
// was sent, and Qt 6.4 keeps the serial of keys, buttons and the pointer's
// arrival, not of the keyboard's: there the copy is refused.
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
