#pragma once

#include <QString>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace velunari {

// The standard streams as --print, --copy and the command line use them:
// the one place where the operating system's own calls are made on them
// (unix/standard_streams.cpp, windows/standard_streams.cpp). The markup's
// bytes go in and out as they are, on every system.

// Sets the process up for --print: the memory its threads share, and what
// a reader that has gone away does to it (on Unix, SIGPIPE ends it quietly
// unless the caller ignored that signal).
void PrepareToPrint();

// As read(2): up to size bytes of fd into out; 0 at its end; -1, with errno
// set, on an error.
std::ptrdiff_t ReadInput(int fd, char* out, std::size_t size);

// Whether fd has something to read, or its end, within timeout_ms (-1: for
// as long as it takes). False when that cannot be told, or the wait failed.
bool InputReadable(int fd, int timeout_ms);

// As write(2): some of the bytes, from the start, to fd; -1, with errno set,
// on an error. Bytes of UTF-8 text (utf8_text), written in whole
// characters, go to a console that takes characters (Windows') as those
// characters.
std::ptrdiff_t WriteOutput(int fd, std::string_view bytes, bool utf8_text);

// Writes text on stdout or stderr: in UTF-8, or as its characters to a
// console that takes characters.
void PrintText(std::FILE* stream, const QString& text);

// The same on standard error, for when memory has run out: allocates
// nothing and throws nothing.
void PrintErrorWithoutMemory(const char* utf8) noexcept;

// A wait until an input has something to read, which another thread can
// end early. Where the system offers none (Windows), waits() is false and
// the caller waits in its own way.
class InputWait {
 public:
  enum class Ended { kReadable, kWoken, kFailed };

  InputWait();
  ~InputWait();
  InputWait(const InputWait&) = delete;
  InputWait& operator=(const InputWait&) = delete;

  bool waits() const { return wake_ >= 0; }
  // Waits until fd is readable (or at its end), or until Wake is called,
  // before or during the wait; a signal that interrupts it counts as a wake.
  Ended Until(int fd);
  // From any thread.
  void Wake();

 private:
  int wake_ = -1;
};

}  // namespace velunari
