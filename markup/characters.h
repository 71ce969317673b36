#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace velunari {

// Where each user-perceived character (extended grapheme cluster) of text
// ends, as offsets in UTF-16 units, in order. An emoji with its modifiers, a
// flag, or a letter with its combining marks is one character, so the
// gradient never splits it into pieces that no encoding can carry.
std::vector<std::int32_t> CharacterEnds(std::u16string_view text);

}  // namespace velunari
