#include "text_markup.h"

#include <string>

#include "command_line_options.h"
#include "go_command.h"
#include "localized_text.h"
#include "standard_streams.h"
#include "utf8.h"

namespace velunari {

TextMarkup MarkupOfText(const MarkupRequest& request, std::string_view bytes) {
  std::u16string text;
  if (const std::optional<std::size_t> invalid = utf8::Decode(bytes, text)) {
    // Counted as people count: the first byte is byte 1.
    return {nullptr, InUserLanguage(command_line::kInvalidUtf8).arg(*invalid + 1)};
  }
  // The window shows its picture box only while the text is such an
  // address, and unticks it when an address ends otherwise.
  const bool picture = request.picture && IsPictureAddress(text);
  std::shared_ptr<const MarkupSource> markup = GoMarkup({
      .text = std::move(text),
      .start_color = request.start_color,
      .end_color = request.end_color,
      .heart_ticked = request.heart,
      .picture_ticked = picture,
  });
  if (markup == nullptr) return {nullptr, InUserLanguage(command_line::kNoLinkSeparator)};
  return {std::move(markup), {}};
}

}  // namespace velunari
