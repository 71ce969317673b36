#include "go_preview.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <stdexcept>

#include "gradient_markup.h"
#include "plain_markup.h"

namespace velunari {
namespace {

// The first units of text, never half of a surrogate pair.
std::u16string_view CutAt(std::u16string_view text, std::size_t units) {
  if (text.size() <= units) return text;
  std::size_t cut = units;
  U16_SET_CP_START(text.data(), 0, cut);
  return text.substr(0, cut);
}

}  // namespace

MarkupLengths LengthsOf(const MarkupSource& markup) {
  std::size_t shift_jis = 0;
  try {
    shift_jis = markup.Size(Encoding::ShiftJis);
  } catch (const std::runtime_error&) {
    // Without a converter the clipboard offers no such form.
  }
  return {markup.Size(Encoding::Utf16) / sizeof(char16_t), markup.Size(Encoding::Utf8), shift_jis};
}

GoPreview PreviewGoCommand(const GoInputs& inputs, HeadLimits head,
                           const std::function<std::u16string(std::u16string_view)>& character) {
  GoPreview preview;
  preview.mode = GoModeOf(inputs);
  switch (preview.mode) {
    case GoMode::Gradient: {
      const GradientMarkupForm form(inputs.text, inputs.start_color, inputs.end_color,
                                    inputs.heart_ticked);
      preview.lengths = LengthsOf(form);
      preview.characters = form.characters();
      preview.head_characters = std::min(head.characters, preview.characters);
      for (std::size_t position = 1; position <= preview.head_characters; ++position) {
        if (form.Character(position).size() > head.character_units) {
          preview.head_characters = position;
          preview.head_cut = true;
          break;
        }
      }
      preview.head = form.Head(preview.head_characters, [&](std::u16string_view text) {
        const std::u16string_view shown = CutAt(text, head.character_units);
        return character ? character(shown) : std::u16string(shown);
      });
      preview.heart = form.heart();
      break;
    }
    case GoMode::Picture:
      preview.address = PictureAddress(inputs.text);
      preview.lengths = LengthsOf(PlainMarkup(PictureMarkup(inputs.text)));
      break;
    case GoMode::Link: {
      const std::optional<LinkParts> link = SplitLink(inputs.text);
      if (!link) {
        preview.copies = false;
        break;
      }
      preview.address = link->address;
      preview.label = link->label;
      preview.lengths = LengthsOf(PlainMarkup(*LinkMarkup(inputs.text)));
      break;
    }
  }
  return preview;
}

}  // namespace velunari
