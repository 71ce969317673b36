#pragma once

#include <memory>

#include "served_clipboard.h"

namespace velunari {

// The clipboard of the window system the program runs on (after Qt has
// started): the one this build serves with code of its own for that system
// where it has it (x11/: every X11 request answered by the program;
// wayland/: the data control of sway and kwin), otherwise Qt's own
// (QtClipboard: Wayland without data control, such as mutter; Qt's
// offscreen platform; any other system).
std::unique_ptr<ServedClipboard> ClipboardForThisSession();

// Whether this build serves the clipboard on X11 with its own code, which
// answers a Wayland compositor's bridge (XWayland's) in UTF-8: only then
// does a copy made on X11 reach Wayland programs whole as plain text.
bool ServesX11ClipboardItself();

}  // namespace velunari
