#pragma once

namespace velunari {

// What a process that outlives its caller does with the descriptors the
// caller handed down, so that nothing the caller waits on stays open: no
// pipe it reads to its end, no lock it took, no terminal.

// Closes every descriptor but standard input, output and error, `kept` and
// a compositor's connection handed down for Qt to use (WAYLAND_SOCKET, as
// a compositor may start its clients). Where close_range fails (Linux
// before 5.9, a sandbox that refuses it), the open ones are read from
// /proc.
void CloseInheritedDescriptors(int kept);

// The descriptor above standard error that the environment variable
// `name` gives by its number, or -1 when it gives none.
int DescriptorNamedBy(const char* name);

// Points standard input, output and error at /dev/null, once what stdio
// holds is written out.
void LeaveTheTerminal();

}  // namespace velunari
