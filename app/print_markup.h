#pragma once

#include "command_line.h"

namespace velunari {

// --print: writes the markup of the request's text, or of each line of
// standard input, to standard output, each followed by a line feed, in
// UTF-8 (or Shift_JIS) as the clipboard carries it. A line that gives no
// markup is said on standard error with its number and leaves an empty line
// in its place; the others are still written. Returns the exit status: 0,
// or 1 when a text gave no markup or the markup could not be written (a
// full disk), which ends the writing at once. A reader that has gone ends
// the program by SIGPIPE, unless the caller ignores it.
int PrintMarkup(const MarkupRequest& request);

}  // namespace velunari
