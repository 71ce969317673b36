#pragma once

#include "text_source.h"

namespace velunari {

// The system clipboard as the GO command needs it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Replaces everything the clipboard holds, in every format, with text,
  // which it writes into storage of its own. Returns false when the
  // clipboard could not be replaced. Throws std::bad_alloc, with the
  // clipboard as it was, when there is no memory for the text.
  virtual bool ReplaceText(const TextSource& text) = 0;
};

}  // namespace velunari
