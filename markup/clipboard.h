#pragma once

#include <memory>

#include "markup_source.h"

namespace velunari {

// The system clipboard as the GO command needs it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Replaces everything the clipboard holds, in every format, with the
  // markup, which it keeps and writes in each encoding a reader asks for.
  // Returns false when the clipboard could not be replaced. Throws
  // std::bad_alloc, with the clipboard as it was, when there is no memory
  // to take the markup on.
  virtual bool ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) = 0;
};

}  // namespace velunari
