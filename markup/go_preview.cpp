#include "go_preview.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <stdexcept>

#include "code_page_932.h"
#include "gradient_markup.h"

namespace velunari {
namespace {

// The UTF-8 length of text as the clipboard writes it: a lone half of a
// surrogate pair has no UTF-8 form and is written as "?", one byte.
std::size_t Utf8Length(std::u16string_view text) {
  std::size_t bytes = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit < 0x80) {
      bytes += 1;
    } else if (unit < 0x800) {
      bytes += 2;
    } else if (!U16_IS_SURROGATE(unit)) {
      bytes += 3;
    } else if (U16_IS_LEAD(unit) && at + 1 < text.size() && U16_IS_TRAIL(text[at + 1])) {
      bytes += 4;
      ++at;
    } else {
      bytes += 1;
    }
  }
  return bytes;
}

std::size_t ShiftJisLength(std::u16string_view text) {
  try {
    return CodePage932Form(text).size();
  } catch (const std::runtime_error&) {
    return 0;  // without a converter the clipboard offers no such form
  }
}

// The first units of text, never half of a surrogate pair.
std::u16string_view CutAt(std::u16string_view text, std::size_t units) {
  if (text.size() <= units) return text;
  std::size_t cut = units;
  U16_SET_CP_START(text.data(), 0, cut);
  return text.substr(0, cut);
}

}  // namespace

MarkupLengths MeasureMarkup(std::u16string_view markup) {
  return {markup.size(), Utf8Length(markup), ShiftJisLength(markup)};
}

GoPreview PreviewGoCommand(const GoInputs& inputs, HeadLimits head,
                           const std::function<std::u16string(std::u16string_view)>& character) {
  GoPreview preview;
  preview.mode = GoModeOf(inputs);
  switch (preview.mode) {
    case GoMode::Gradient: {
      const GradientMarkupForm form(inputs.text, inputs.start_color, inputs.end_color,
                                    inputs.heart_ticked);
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
      // The tags are ASCII, one byte a unit in both encodings; the characters
      // and the heart are measured as they stand, which is what they are
      // inside the markup (neither encoding carries state from one character
      // to the next).
      const std::size_t tags = form.size() - inputs.text.size() - preview.heart.size();
      const MarkupLengths text = MeasureMarkup(inputs.text);
      const MarkupLengths heart = MeasureMarkup(preview.heart);
      preview.lengths = {form.size(), tags + text.utf8_bytes + heart.utf8_bytes,
                         tags + text.shift_jis_bytes + heart.shift_jis_bytes};
      break;
    }
    case GoMode::Picture:
      preview.address = PictureAddress(inputs.text);
      preview.lengths = MeasureMarkup(PictureMarkup(inputs.text));
      break;
    case GoMode::Link: {
      const std::optional<LinkParts> link = SplitLink(inputs.text);
      if (!link) {
        preview.copies = false;
        break;
      }
      preview.address = link->address;
      preview.label = link->label;
      preview.lengths = MeasureMarkup(*LinkMarkup(inputs.text));
      break;
    }
  }
  return preview;
}

}  // namespace velunari
