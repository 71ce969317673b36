#pragma once

#include <memory>
#include <new>

#include "clipboard.h"

namespace velunari {

// A clipboard that another program keeps: every replacement is refused.
class RefusingClipboard : public Clipboard {
 public:
  bool ReplaceMarkup(std::shared_ptr<const MarkupSource>) override {
    ++attempts;
    return false;
  }
  int attempts = 0;
};

// A clipboard that finds no memory for the markup, as a pasted text far
// larger than what is free makes the real one do.
class FullClipboard : public Clipboard {
 public:
  bool ReplaceMarkup(std::shared_ptr<const MarkupSource>) override { throw std::bad_alloc(); }
};

}  // namespace velunari
