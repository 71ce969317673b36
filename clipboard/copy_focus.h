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
  // Closes the window: the clipboard stays the program's.
  void Release();

 private:
  std::unique_ptr<QRasterWindow> window_;
};

}  // namespace velunari
