#pragma once

#include <QByteArray>

namespace velunari {

// Whether a display server listens where a client would connect. Only the
// connection is tried, no protocol is spoken: a server that answers and then
// refuses (no authorisation, say) counts as there.

// An X server at the X11 display name, as DISPLAY gives it (":0",
// "unix:1", "localhost:10.0"). An empty name answers never.
bool XServerAnswers(const QByteArray& display_name);

// A Wayland compositor where libwayland would look: WAYLAND_DISPLAY (by
// default wayland-0) in XDG_RUNTIME_DIR, or an absolute WAYLAND_DISPLAY.
// A socket handed over in WAYLAND_SOCKET counts as answering: it cannot be
// tried without using it up.
bool WaylandCompositorAnswers();

}  // namespace velunari
