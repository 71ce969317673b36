#pragma once

#include <string>
#include <string_view>

namespace velunari {

// The text in Windows code page 932 (Shift_JIS as Windows writes it), the
// form older Japanese programs read from the clipboard. U+FF69 becomes the
// byte 0xA9. A character the code page lacks, such as an emoji, is written as
// an HTML hexadecimal character reference ("&#x1F600;"), which a page shows
// as the character itself.
std::string ToCodePage932(std::u16string_view text);

}  // namespace velunari
