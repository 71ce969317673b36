#pragma once

#include <string_view>

namespace velunari {

// The system clipboard as the GO command needs it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Replaces everything the clipboard holds, in every format, with text.
  // Returns false when the clipboard could not be replaced.
  virtual bool ReplaceText(std::u16string_view text) = 0;
};

}  // namespace velunari
