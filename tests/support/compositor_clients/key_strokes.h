#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velunari::e2e {

// A key going down or up, by its Linux input code (what a keyboard sends).
struct KeyStroke {
  std::uint32_t code;
  bool pressed;
};

// Turns key names and text into the strokes a person makes on a US
// keyboard, the layout every test compositor starts with: Shift is held for
// the characters that need it.
class KeyStrokes {
 public:
  KeyStrokes();
  ~KeyStrokes();
  KeyStrokes(const KeyStrokes&) = delete;
  KeyStrokes& operator=(const KeyStrokes&) = delete;

  bool ok() const { return keymap_ != nullptr; }

  // Keys by their xkb names, one after another; names joined by "+" are a
  // chord ("Alt_L+F4"): pressed in order, released in reverse. Nothing when
  // a name is unknown or the layout has no key for it.
  std::optional<std::vector<KeyStroke>> Keys(const std::string& names) const;
  // Each character of ASCII text typed in turn.
  std::optional<std::vector<KeyStroke>> Text(const std::string& text) const;

  // The layout, for a virtual keyboard that hands its own to the compositor.
  xkb_keymap* keymap() const { return keymap_; }

 private:
  struct Key {
    std::uint32_t code;
    bool shifted;
  };
  std::optional<Key> Find(xkb_keysym_t keysym) const;
  std::optional<std::vector<KeyStroke>> Chord(const std::vector<xkb_keysym_t>& keysyms) const;

  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
};

}  // namespace velunari::e2e
