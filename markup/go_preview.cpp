/*
 * Builds the preview with the functions GO itself uses, so both agree on mode and markup. For a
 * gradient, one source object yields the shown head and is also kept as the markup; the address
 * modes store their parts and call GoMarkup. The lengths come last, from whatever markup resulted.
 */
#include "go_preview.h"

#include <unicode/utf16.h>

#include <algorithm>

#include "gradient_markup.h"

namespace velunari {
namespace {

// The first units of text, never half of a surrogate pair.
std::u16string_view CutAt(std::u16string_view text, std::size_t units) {
  if (text.size() <= units) return text;
  std::size_t cut = units;
  // Steps back one unit when the cut would split a surrogate pair: a letter followed by an emoji,
  // cut at 2, keeps just the letter.
  U16_SET_CP_START(text.data(), 0, cut);
  return text.substr(0, cut);
}

}  // namespace

GoPreview PreviewGoCommand(const GoInputs& inputs, HeadLimits head,
                           const std::function<std::u16string(std::u16string_view)>& character) {
  GoPreview preview;
  preview.mode = GoModeOf(inputs);
  switch (preview.mode) {
    case GoMode::Gradient: {
      const auto gradient = std::make_shared<GradientMarkupSource>(
          inputs.text, inputs.start_color, inputs.end_color, inputs.heart_ticked);
      preview.markup = gradient;
      preview.characters = gradient->characters();
      preview.head_characters = std::min(head.characters, preview.characters);
      // Stops at the first character over the unit limit, which becomes the head's last: with 10
      // characters allowed and the third too long, the head holds 3.
      for (std::size_t position = 1; position <= preview.head_characters; ++position) {
        if (gradient->Character(position).size() > head.character_units) {
          preview.head_characters = position;
          preview.head_cut = true;
          break;
        }
      }
      preview.head = gradient->Head(preview.head_characters, [&](std::u16string_view text) {
        const std::u16string_view shown = CutAt(text, head.character_units);
        return character ? character(shown) : std::u16string(shown);
      });
      preview.heart = gradient->heart();
      break;
    }
    case GoMode::Picture:
      preview.address = PictureAddress(inputs.text);
      preview.markup = GoMarkup(inputs);
      break;
    case GoMode::Link: {
      const std::optional<LinkParts> link = SplitLink(inputs.text);
      if (!link) {
        // The markup stays null on this path, so the lengths keep their defaults.
        preview.copies = false;
        break;
      }
      preview.address = link->address;
      preview.label = link->label;
      preview.markup = GoMarkup(inputs);
      break;
    }
  }
  if (preview.markup != nullptr) preview.lengths = LengthsOf(*preview.markup);
  return preview;
}

}  // namespace velunari
