#pragma once

#include <QByteArray>
#include <QString>

namespace velunari {

// The platforms for Qt to try, as QT_QPA_PLATFORM lists them, where the
// user has chosen none (neither -platform, given here, nor QT_QPA_PLATFORM):
// in a GNOME session on Wayland that has an X display (XWayland), "xcb;wayland".
// mutter decorates no Wayland window, and Qt 6.4's own title bar there
// shows minimise and maximise whatever the window's flags, in a look of its
// own; mutter's frame around an X11 window is GNOME's, and follows them:
// the close box only. And a copy from the shell needs no window on X11,
// where mutter takes a Wayland copy only from a window that has the
// keyboard. Wayland stays as the fallback. Empty elsewhere: Qt's own choice.
QByteArray DefaultPlatform(const QString& command_line_platform);

// The platform Qt starts on first, by its plugin's name ("xcb", "wayland",
// "wayland-egl", "offscreen", …): the first that -platform or
// QT_QPA_PLATFORM names, otherwise the first of Qt's own order (Wayland in
// a Wayland session, X11 where there is a display).
QByteArray FirstPlatform(const QString& command_line_platform);

}  // namespace velunari
