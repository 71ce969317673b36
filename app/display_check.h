#pragma once

namespace velunari {

// While it lives, a platform that cannot start (no display, a display that
// does not answer, no Wayland compositor) ends the program with one line on
// standard error and exit status 1, instead of Qt's abort with its advice to
// reinstall. Qt's other messages from that time are passed on when it ends.
class DisplayCheck {
 public:
  DisplayCheck();
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;
};

}  // namespace velunari
