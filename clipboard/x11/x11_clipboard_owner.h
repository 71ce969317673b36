#pragma once

#include <optional>

namespace velunari {

// Whether the X server names one of this program's windows as the owner of
// the clipboard; nothing when the program does not run on X11. Only the
// server is asked, never the owner. Qt's own record is not enough: when
// another program took the clipboard at a later time than the one Qt sets it
// with, the server ignores Qt's request and Qt never hears of it.
std::optional<bool> X11OwnsClipboard();

}  // namespace velunari
