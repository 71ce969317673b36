#pragma once

#include <QLoggingCategory>

// What the program's own clipboard code says as it serves readers, for a
// bug report: off unless switched on, e.g.
// QT_LOGGING_RULES='velunari.clipboard.*.debug=true'.
namespace velunari {

// X11: each request for the markup and its answer, MULTIPLE lists, the
// clipboard's owners, the moment of a copy.
Q_DECLARE_LOGGING_CATEGORY(lcX11Clipboard)
// X11: transfers in pieces (INCR), from their start to their end or drop.
Q_DECLARE_LOGGING_CATEGORY(lcX11Incr)
// X11: the hand-over to a clipboard manager.
Q_DECLARE_LOGGING_CATEGORY(lcX11HandOver)
// Wayland: the selection set through data control, and each reader's pipe.
Q_DECLARE_LOGGING_CATEGORY(lcWaylandClipboard)

}  // namespace velunari
