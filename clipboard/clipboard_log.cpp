/*
 * Defines the X11 and Wayland clipboard log categories, each passing warnings and worse until a
 * logging rule enables debug.
 */
#include "clipboard_log.h"

namespace velunari {

Q_LOGGING_CATEGORY(lcX11Clipboard, "velunari.clipboard.x11", QtWarningMsg)
Q_LOGGING_CATEGORY(lcX11Incr, "velunari.clipboard.x11.incr", QtWarningMsg)
Q_LOGGING_CATEGORY(lcX11HandOver, "velunari.clipboard.x11.handover", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWaylandClipboard, "velunari.clipboard.wayland", QtWarningMsg)

}  // namespace velunari
