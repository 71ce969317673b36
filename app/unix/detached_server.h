#pragma once

#include <functional>

namespace velunari {

// Runs `serve` in a child process that carries on after the command has
// returned to the shell, as the shell's clipboard tools do: in a session
// of its own, so that neither the terminal's hang-up nor the shell's job
// control (Ctrl+Z, Ctrl+C) reaches it, with hang-ups ignored and "/" as
// its folder, and with none of the caller's descriptors but standard input,
// output and error (and a compositor's connection handed down for Qt), so
// that no pipe the caller reads to its end and no lock it took stays open.
// `serve` calls its argument once it is ready: from then on its standard
// input, output and error are /dev/null, so that nothing waits for it to
// close them (a pipe, a command substitution). Returns in the parent: 0 once
// the child is ready, or the child's own exit status when it ended first
// (having said why on the standard error it shared).
int RunDetached(const std::function<int(const std::function<void()>& ready)>& serve);

// Ends the child with `status` once it has served, as xclip and wl-copy end:
// what standard I/O holds is written out and nothing is torn down. The
// window system has been told everything (each reader and a clipboard
// manager have the markup by the time ClipboardLifetime ends the event
// loop); Qt's teardown would only load the whole font configuration to free
// it, up to seconds on a busy machine, hand the clipboard to a manager a
// second time, or hang on Wayland (see desktop_main.cpp).
[[noreturn]] void EndServing(int status);

}  // namespace velunari
