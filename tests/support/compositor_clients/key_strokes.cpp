/*
 * Looks keysyms up in a compiled US keymap and turns them into press and release strokes. Keys and
 * Text split their input into chords, Chord orders the strokes, and Find searches the keymap for
 * each keysym. One failed lookup makes the whole request fail, so no partial list reaches the
 * caller.
 */
#include "key_strokes.h"

#include <sstream>

namespace velunari::e2e {
namespace {

// xkb numbers keys by their Linux input code plus 8.
constexpr std::uint32_t kXkbCodeOffset = 8;
constexpr std::uint32_t kLeftShift = 42;

}  // namespace

KeyStrokes::KeyStrokes() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  // keymap_ stays null when either step fails; Find uses it unchecked, so ok() must hold before
  // Keys or Text is called.
  if (context_ == nullptr) return;
  const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
  keymap_ = xkb_keymap_new_from_names(context_, &us, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

KeyStrokes::~KeyStrokes() {
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

// The first key of the layout giving keysym, plain or with Shift.
std::optional<KeyStrokes::Key> KeyStrokes::Find(xkb_keysym_t keysym) const {
  // An unknown name arrives from xkb_keysym_from_name as NoSymbol and is refused here.
  if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
  for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_);
       code <= xkb_keymap_max_keycode(keymap_); ++code) {
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, code, 0);
    // Level 0 is the plain key and level 1 the shifted one; Chord presses no other modifier to
    // reach higher levels.
    for (xkb_level_index_t level = 0; level < levels && level < 2; ++level) {
      const xkb_keysym_t* syms = nullptr;
      const int count = xkb_keymap_key_get_syms_by_level(keymap_, code, 0, level, &syms);
      if (count == 1 && syms[0] == keysym) return Key{code - kXkbCodeOffset, level == 1};
    }
  }
  return std::nullopt;
}

std::optional<std::vector<KeyStroke>> KeyStrokes::Chord(
    const std::vector<xkb_keysym_t>& keysyms) const {
  std::vector<KeyStroke> down;
  for (const xkb_keysym_t keysym : keysyms) {
    const std::optional<Key> key = Find(keysym);
    if (!key) return std::nullopt;
    if (key->shifted) down.push_back({kLeftShift, true});
    down.push_back({key->code, true});
  }
  // Releases mirror the presses: "A" gives 42 down, 30 down, 30 up, 42 up, so Shift outlasts the
  // letter.
  std::vector<KeyStroke> strokes = down;
  for (auto stroke = down.rbegin(); stroke != down.rend(); ++stroke) {
    strokes.push_back({stroke->code, false});
  }
  return strokes;
}

std::optional<std::vector<KeyStroke>> KeyStrokes::Keys(const std::string& names) const {
  std::vector<KeyStroke> strokes;
  std::istringstream words(names);
  std::string word;
  while (words >> word) {
    std::vector<xkb_keysym_t> chord;
    std::istringstream parts(word);
    std::string name;
    while (std::getline(parts, name, '+')) {
      chord.push_back(xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS));
    }
    const std::optional<std::vector<KeyStroke>> keys = Chord(chord);
    if (!keys) return std::nullopt;
    strokes.insert(strokes.end(), keys->begin(), keys->end());
  }
  // Blank names give an empty list, not a failure.
  return strokes;
}

std::optional<std::vector<KeyStroke>> KeyStrokes::Text(const std::string& text) const {
  std::vector<KeyStroke> strokes;
  for (const char character : text) {
    // The US layout types ASCII only.
    if (static_cast<unsigned char>(character) >= 0x80) return std::nullopt;
    // Each character is its own chord, so Shift is released between two capitals.
    const std::optional<std::vector<KeyStroke>> keys =
        Chord({xkb_utf32_to_keysym(static_cast<std::uint32_t>(character))});
    if (!keys) return std::nullopt;
    strokes.insert(strokes.end(), keys->begin(), keys->end());
  }
  return strokes;
}

}  // namespace velunari::e2e
