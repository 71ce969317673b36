#include "fonts_loaded_ahead.h"

#include <fontconfig/fontconfig.h>

#include <exception>

namespace velunari {

FontsLoadedAhead::FontsLoadedAhead() {
  // Without a thread, Qt loads them when the window first needs a font.
  try {
    loading_ = std::thread([] { FcInit(); });
  } catch (const std::exception&) {
  }
}

FontsLoadedAhead::~FontsLoadedAhead() { Wait(); }

void FontsLoadedAhead::Wait() {
  if (loading_.joinable()) loading_.join();
}

}  // namespace velunari
