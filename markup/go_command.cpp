#include "go_command.h"

#include <algorithm>

#include "gradient_markup.h"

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
  std::u16string ending(text.substr(text.size() - std::min<std::size_t>(text.size(), 3)));
  for (char16_t& unit : ending) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
  }
  return ending == u"JPG" || ending == u"GIF";
}

std::u16string PictureMarkup(std::u16string_view text) {
  const std::size_t kept = text.find_last_not_of(u' ');
  const std::u16string_view address = text.substr(0, kept == text.npos ? 0 : kept + 1);
  std::u16string markup;
  markup.reserve(address.size() + 10);
  markup.append(u"<IMG SRC=").append(address).append(u">");
  return markup;
}

std::optional<std::u16string> LinkMarkup(std::u16string_view text) {
  const std::size_t separator = text.find(kLinkSeparator);
  if (separator == text.npos) return std::nullopt;
  const std::u16string_view address = text.substr(0, separator);
  const std::u16string_view label = text.substr(separator + kLinkSeparator.size());
  std::u16string markup;
  markup.reserve(text.size() + 15);
  markup.append(u"<A HREF=\"").append(address).append(u"\">").append(label).append(u"</A>");
  return markup;
}

GoOutcome RunGoCommand(const GoInputs& inputs, Clipboard& clipboard) {
  GoOutcome outcome;
  if (!IsAddressText(inputs.text)) {
    outcome.mode = GoMode::Gradient;
    outcome.markup =
        GradientMarkup(inputs.text, inputs.start_color, inputs.end_color, inputs.heart_ticked);
  } else if (inputs.picture_ticked) {
    outcome.mode = GoMode::Picture;
    outcome.markup = PictureMarkup(inputs.text);
  } else {
    outcome.mode = GoMode::Link;
    std::optional<std::u16string> link = LinkMarkup(inputs.text);
    if (!link) {
      outcome.status = GoStatus::NoLinkSeparator;
      return outcome;
    }
    outcome.markup = std::move(*link);
  }

  if (!clipboard.ReplaceText(outcome.markup)) {
    outcome.status = GoStatus::ClipboardRefused;
    return outcome;
  }
  outcome.resets = ResetsAfterCopy(outcome.mode);
  return outcome;
}

}  // namespace velunari
