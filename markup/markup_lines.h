#pragma once

#include <memory>
#include <vector>

#include "markup_source.h"

namespace velunari {

// Several markups, one a line: each followed by a line feed but the last,
// written in whichever encoding is asked for from what each is made of.
class MarkupLines final : public MarkupSource {
 public:
  explicit MarkupLines(std::vector<std::shared_ptr<const MarkupSource>> lines)
      : lines_(std::move(lines)) {}

  std::size_t Size(Encoding encoding) const override;
  void Write(Encoding encoding, char* out) const override;

 private:
  std::vector<std::shared_ptr<const MarkupSource>> lines_;
};

}  // namespace velunari
