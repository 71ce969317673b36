// The one place that chooses among the window systems' own clipboards: each
// is a folder of clipboard/ that CMake adds when the build has it
// (VELUNARI_X11, VELUNARI_WAYLAND; Windows' on Windows), and whose ForThisSession() gives
// nothing when the program does not run on that system.
#include "session_clipboard.h"

#include "qt_clipboard.h"
#if VELUNARI_WAYLAND_CLIPBOARD
#include "wayland_data_control_clipboard.h"
#endif
#if VELUNARI_X11_CLIPBOARD
#include "x11_clipboard.h"
#endif
#if VELUNARI_WINDOWS_CLIPBOARD
#include "windows_clipboard.h"
#endif

namespace velunari {

std::unique_ptr<ServedClipboard> ClipboardForThisSession() {
#if VELUNARI_WAYLAND_CLIPBOARD
  if (auto clipboard = WaylandDataControlClipboard::ForThisSession()) return clipboard;
#endif
#if VELUNARI_X11_CLIPBOARD
  if (auto clipboard = X11Clipboard::ForThisSession()) return clipboard;
#endif
#if VELUNARI_WINDOWS_CLIPBOARD
  if (auto clipboard = WindowsClipboard::ForThisSession()) return clipboard;
#endif
  return std::make_unique<QtClipboard>();
}

bool ServesX11ClipboardItself() { return VELUNARI_X11_CLIPBOARD; }

}  // namespace velunari
