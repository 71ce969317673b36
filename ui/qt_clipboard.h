#pragma once

#include "markup/clipboard.h"

namespace velunari {

// The system clipboard through Qt. The markup goes on as plain text (UTF-8
// on X11 and Wayland) and as "text/plain;charset=Shift_JIS" in code page 932
// for programs that read the legacy Japanese form; that form is made when a
// program first asks for it.
class QtClipboard : public Clipboard {
 public:
  static constexpr const char* kShiftJisFormat = "text/plain;charset=Shift_JIS";

  bool ReplaceText(std::u16string_view text) override;
};

}  // namespace velunari
