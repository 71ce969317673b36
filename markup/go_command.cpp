/*
 * Turns the window's inputs into markup and puts it on the clipboard. GoModeOf decides from the
 * text's start and the picture tick, GoMarkup builds the source for that mode, and RunGoCommand
 * hands it to the clipboard. The resets are filled in last, so every early return leaves them all
 * false.
 */
#include "go_command.h"

#include <algorithm>
#include <new>

#include "gradient_markup.h"
#include "plain_markup.h"

namespace velunari {
namespace {

constexpr std::u16string_view kAddressStart = u"http:";
constexpr std::u16string_view kLinkSeparator = u"/m";

GoResets ResetsAfterCopy(GoMode mode) {
  switch (mode) {
    case GoMode::Gradient:
      return {.empty_text = true, .untick_heart = true};
    case GoMode::Picture:
      return {
          .empty_text = true, .untick_heart = true, .untick_picture = true, .hide_picture = true};
    case GoMode::Link:
      return {.empty_text = true};
  }
  return {};
}

}  // namespace

bool IsAddressText(std::u16string_view text) { return text.starts_with(kAddressStart); }

bool IsPictureAddress(std::u16string_view text) {
  // The min keeps the subtraction from wrapping on a text shorter than three units; such a text is
  // taken whole and matches neither ending.
  std::u16string ending(text.substr(text.size() - std::min<std::size_t>(text.size(), 3)));
  for (char16_t& unit : ending) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
  }
  return ending == u"JPG" || ending == u"GIF";
}

std::u16string_view PictureAddress(std::u16string_view text) {
  // Only U+0020 is trimmed. An empty text, or one of nothing but spaces, gives npos and so an
  // empty address.
  const std::size_t kept = text.find_last_not_of(u' ');
  return text.substr(0, kept == text.npos ? 0 : kept + 1);
}

std::u16string PictureMarkup(std::u16string_view text) {
  const std::u16string_view address = PictureAddress(text);
  std::u16string markup;
  markup.reserve(address.size() + 10);
  markup.append(u"<IMG SRC=").append(address).append(u">");
  return markup;
}

std::optional<LinkParts> SplitLink(std::u16string_view text) {
  const std::size_t separator = text.find(kLinkSeparator);
  if (separator == text.npos) return std::nullopt;
  return LinkParts{text.substr(0, separator), text.substr(separator + kLinkSeparator.size())};
}

std::optional<std::u16string> LinkMarkup(std::u16string_view text) {
  const std::optional<LinkParts> link = SplitLink(text);
  if (!link) return std::nullopt;
  std::u16string markup;
  // The fixed pieces come to 15 units (9 + 2 + 4); the "/m" counted in the text's size but not
  // written leaves two spare.
  markup.reserve(text.size() + 15);
  markup.append(u"<A HREF=\"").append(link->address).append(u"\">");
  markup.append(link->label).append(u"</A>");
  return markup;
}

// The tick counts only for an address text, and the ending that IsPictureAddress looks at plays no
// part in the choice.
GoMode GoModeOf(const GoInputs& inputs) {
  if (!IsAddressText(inputs.text)) return GoMode::Gradient;
  return inputs.picture_ticked ? GoMode::Picture : GoMode::Link;
}

// Taken by value so that a gradient's text can be moved into its source. A link text that
// SplitLink cannot split gives a null pointer.
std::shared_ptr<const MarkupSource> GoMarkup(GoInputs inputs) {
  switch (GoModeOf(inputs)) {
    case GoMode::Gradient:
      return std::make_shared<GradientMarkupSource>(std::move(inputs.text), inputs.start_color,
                                                    inputs.end_color, inputs.heart_ticked);
    case GoMode::Picture:
      return std::make_shared<PlainMarkup>(PictureMarkup(inputs.text));
    case GoMode::Link:
      if (std::optional<std::u16string> link = LinkMarkup(inputs.text)) {
        return std::make_shared<PlainMarkup>(std::move(*link));
      }
      break;
  }
  return nullptr;
}

GoOutcome RunGoCommand(const GoInputs& inputs, Clipboard& clipboard,
                       std::shared_ptr<const MarkupSource> made) {
  GoOutcome outcome;
  outcome.mode = GoModeOf(inputs);
  // Building the markup and handing it to the clipboard both run inside the try, so std::bad_alloc
  // from either becomes OutOfMemory; other exceptions pass to the caller.
  try {
    // The clipboard keeps the markup as what it is made of.
    const std::shared_ptr<const MarkupSource> markup = made ? std::move(made) : GoMarkup(inputs);
    if (markup == nullptr) {
      outcome.status = GoStatus::NoLinkSeparator;
      return outcome;
    }
    if (!clipboard.ReplaceMarkup(markup)) {
      outcome.status = GoStatus::ClipboardRefused;
      return outcome;
    }
  } catch (const std::bad_alloc&) {
    // A pasted text can be larger than the memory its markup needs: the
    // text, the clipboard and the inputs stay as they were.
    outcome.status = GoStatus::OutOfMemory;
    return outcome;
  }
  outcome.resets = ResetsAfterCopy(outcome.mode);
  return outcome;
}

}  // namespace velunari
