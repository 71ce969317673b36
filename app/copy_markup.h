#pragma once

#include "command_line.h"

namespace velunari {

// --copy: puts the markup of the request's text, or of the lines of
// standard input (one markup a line), on the clipboard in every form the
// window offers, and returns to the shell once the clipboard has it. A
// process of its own then serves it as the window's does after it closes:
// it hands it to a clipboard manager that takes it, or serves it until
// another program copies. When a line gives no markup, or there is no
// display, it says so and nothing is copied. Returns the exit status.
int CopyMarkup(const CommandLine& command_line, int argc, char* argv[]);

}  // namespace velunari
