#pragma once

#include <QByteArray>

namespace velunari {

// The Qt module of the input method running on the session bus, for a
// program that QT_IM_MODULE chooses none for: "fcitx" while fcitx5 runs,
// otherwise "ibus" while IBus does; empty when neither runs. Qt 6.4 speaks
// no text-input protocol of GNOME's or wlroots' compositors (only
// zwp_text_input_v3 there), so without a module nothing Japanese reaches the
// window on them, nor on X11, where Qt 6 has no XIM. On a Wayland platform
// (first_platform) where KWin runs an input method of its own, empty too:
// Qt reaches it through KWin's text input, as KDE sets it up.
QByteArray SessionInputMethodModule(const QByteArray& first_platform);

}  // namespace velunari
