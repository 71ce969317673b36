#pragma once

#include "command_line.h"

namespace velunari {

// While it lives, a platform that cannot start ends the program with status
// 1 instead of Qt's abort with its advice to reinstall. When no X server or
// Wayland compositor answers where the chosen platform looks, one line says
// so; otherwise Qt's messages from that time, which name the reason, are
// passed on and one line says which platform could not start. When the
// platform starts, Qt's messages are passed on as the check ends.
class DisplayCheck {
 public:
  // The command line's -platform and -display choose as they do for Qt.
  explicit DisplayCheck(const CommandLine& command_line);
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;
};

}  // namespace velunari
