#pragma once

#include <functional>

namespace velunari {

// Runs `serve`, which serves a copy from the shell. On Unix it runs in a
// process of its own that carries on after the command has returned; on
// Windows the system keeps the copy itself (see WindowsClipboard), so it
// runs here, and the command returns once it has copied. `serve` calls its
// argument once it is ready, which changes nothing here. Returns the exit
// status.
int RunDetached(const std::function<int(const std::function<void()>& ready)>& serve);

// Ends the process with `status` once it has served: what standard I/O
// holds is written out and nothing is torn down.
[[noreturn]] void EndServing(int status);

}  // namespace velunari
