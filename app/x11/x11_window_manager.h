#pragma once

#include <optional>

class QWidget;

namespace velunari {

// Whether the X11 window manager still manages the window: it keeps
// WM_STATE on the window until it has let go of it (ICCCM 4.1.4), taking
// its frame down. Nothing when the program does not run on X11.
std::optional<bool> X11WindowStillManaged(const QWidget& window);

}  // namespace velunari
