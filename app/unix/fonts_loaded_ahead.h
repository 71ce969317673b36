#pragma once

#include <thread>

namespace velunari {

// The system's font configuration (fontconfig's files and the fonts they
// list) loaded on a thread of its own while Qt starts, so that the window's
// first text finds it loaded: it takes about 5 ms, where the whole start-up
// to the window takes about 30. Qt's font database then takes the
// configuration that fontconfig holds, as it would have loaded it.
//
// fontconfig reads the environment as it loads: started once the program
// has set what it sets there (the platform and input method), and waited
// for before the window is made.
class FontsLoadedAhead {
 public:
  FontsLoadedAhead();
  ~FontsLoadedAhead();
  FontsLoadedAhead(const FontsLoadedAhead&) = delete;
  FontsLoadedAhead& operator=(const FontsLoadedAhead&) = delete;

  // Waits until they are loaded (at once without a thread: Qt loads them).
  void Wait();

 private:
  std::thread loading_;
};

}  // namespace velunari
