#pragma once

#include <memory>

#include "served_clipboard.h"

namespace velunari {

// The clipboard as a program with no window may set it, where the window
// system has such a way and this build the code for it: on Wayland, the
// data control of wlroots' compositors (sway) and kwin (wayland/). Nothing
// elsewhere: on X11 any client may take the clipboard through Qt's, and
// mutter lets only a focused window set it. Where there is one, the window
// copies through it too: it serves every reader without blocking, which
// Qt's Wayland clipboard does not.
std::unique_ptr<ServedClipboard> WindowlessClipboard();

}  // namespace velunari
