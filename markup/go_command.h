#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "clipboard.h"
#include "color_value.h"

namespace velunari {

// The window's inputs at the moment "ＧＯ" is pressed.
struct GoInputs {
  std::u16string text;
  ColorValue start_color = 0;
  ColorValue end_color = 0;
  bool heart_ticked = false;
  bool picture_ticked = false;

  friend bool operator==(const GoInputs&, const GoInputs&) = default;
};

enum class GoMode { Gradient, Picture, Link };

enum class GoStatus {
  Copied,            // the markup is on the clipboard
  NoLinkSeparator,   // a link text without "/m": nothing was made or copied
  ClipboardRefused,  // the markup was made but the clipboard could not take it
  OutOfMemory,       // there was no memory for the markup: the clipboard is as it was
};

// What the window resets after the command, applied in this order. Emptying
// the text fires its change event before the ticks are touched.
struct GoResets {
  bool empty_text = false;
  bool untick_heart = false;
  bool untick_picture = false;
  bool hide_picture = false;

  friend bool operator==(const GoResets&, const GoResets&) = default;
};

struct GoOutcome {
  GoMode mode = GoMode::Gradient;
  GoStatus status = GoStatus::Copied;
  GoResets resets;  // all false unless the markup reached the clipboard
};

// Picks the mode, builds the markup, replaces the clipboard with it and says
// which inputs to reset. The clipboard keeps the markup as what it is made of
// (for a gradient: the text, the colours and the heart) and writes each
// encoding when a reader asks for it; nothing is reset unless the clipboard
// took it. `made` is the markup of these very inputs when it was made
// already (by their preview, see go_preview.h): it is copied instead of
// being made again, which for a long gradient means finding its characters
// anew.
GoOutcome RunGoCommand(const GoInputs& inputs, Clipboard& clipboard,
                       std::shared_ptr<const MarkupSource> made = nullptr);

// The mode GO takes for these inputs.
GoMode GoModeOf(const GoInputs& inputs);

// The markup GO puts on the clipboard for these inputs, kept as what it is
// made of; nothing for a link text without "/m". Throws std::bad_alloc when
// there is no memory for it.
std::shared_ptr<const MarkupSource> GoMarkup(GoInputs inputs);

// True when the text begins with exactly "http:".
bool IsAddressText(std::u16string_view text);

// True when the last three units, a-z taken as capitals, are "JPG" or "GIF".
bool IsPictureAddress(std::u16string_view text);

// A picture's address: the text without its trailing spaces.
std::u16string_view PictureAddress(std::u16string_view text);

// "<IMG SRC=" and the picture's address, then ">".
std::u16string PictureMarkup(std::u16string_view text);

// A link text split at its first "/m"; nothing when the text has no "/m".
struct LinkParts {
  std::u16string_view address;
  std::u16string_view label;
};
std::optional<LinkParts> SplitLink(std::u16string_view text);

// An anchor of the link's address and label; nothing when the text has no
// "/m".
std::optional<std::u16string> LinkMarkup(std::u16string_view text);

}  // namespace velunari
