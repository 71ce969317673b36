// A build without the Wayland code: the copy from the shell always takes
// Qt's clipboard.
#include "windowless_clipboard.h"

namespace velunari {

std::unique_ptr<ServedClipboard> WindowlessClipboard() { return nullptr; }

}  // namespace velunari
