#pragma once

#include "command_line.h"

namespace velunari {

// On Unix, a platform that cannot start is said in one line. Windows always
// has its desktop, and Qt's own message says what is wrong with a platform
// that -platform names: nothing to check.
class DisplayCheck {
 public:
  explicit DisplayCheck(const CommandLine&) {}
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;
};

}  // namespace velunari
