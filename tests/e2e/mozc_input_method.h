#pragma once

#include "user_session.h"

namespace velunari::e2e {

enum class InputMethod { Fcitx5, IBus };

// Mozc as a Japanese user sets it up, switched on: its settings for IBus
// (active from the start) or fcitx5's profile (Mozc the input method) with
// Mozc active in every new window. Written before the input method starts.
bool SetUpMozc(UserSession& user, InputMethod method);

// Starts the input method on the session's bus (fcitx5, or ibus-daemon
// without its own panel) and waits until it answers with Mozc ready.
bool StartInputMethod(UserSession& user, InputMethod method);

// Waits until IBus, started here or by the desktop (GNOME Shell starts its
// own), has loaded its engines, and makes Mozc the engine. A failure names
// what the daemon wrote, when it is given.
bool UseMozcInIBus(UserSession& user, QProcess* daemon = nullptr);

// Waits until fcitx5, started here or by the compositor, answers on the
// session's bus.
bool WaitForFcitx5(UserSession& user, QProcess* daemon = nullptr);

}  // namespace velunari::e2e
