#pragma once

namespace velunari {

// Nothing to load ahead on Windows: Qt asks the system's own font service,
// which has the fonts loaded before any program starts.
class FontsLoadedAhead {
 public:
  void Wait() {}
};

}  // namespace velunari
