#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "go_command.h"
#include "markup_lengths.h"

namespace velunari {

// What GO would copy for these inputs, for a preview: the beginning of the
// markup and the lengths of all of it, from the code GO runs, without
// writing a long gradient out.
struct GoPreview {
  GoMode mode = GoMode::Gradient;
  bool copies = true;  // false for a link text without "/m": GO warns instead

  // Gradient: the FONT tags of the first characters, each character written
  // by the caller's function (to escape it for display); how many
  // characters the text has in all and how many the head holds, the last of
  // them cut short when head_cut is set; the closing heart tag, or nothing.
  std::u16string head;
  std::size_t characters = 0;
  std::size_t head_characters = 0;
  bool head_cut = false;
  std::u16string heart;

  // Link: its address and label; picture: its address.
  std::u16string address;
  std::u16string label;

  MarkupLengths lengths;
  // The markup GO copies for these inputs (nothing for a link text without
  // "/m"), for GO to copy when the inputs are still these.
  std::shared_ptr<const MarkupSource> markup;
};

// How much of a gradient the head holds: at most `characters` characters.
// One character can be any length (a letter with thousands of combining
// marks is still one), so a character longer than `character_units` UTF-16
// units ends the head, cut to its first units (whole code points).
struct HeadLimits {
  std::size_t characters = 0;
  std::size_t character_units = 0;
};

GoPreview PreviewGoCommand(
    const GoInputs& inputs, HeadLimits head,
    const std::function<std::u16string(std::u16string_view)>& character = {});

}  // namespace velunari
