#pragma once

#include <QString>

#include "go_preview.h"

namespace velunari {

// What GO would copy for the inputs as they are, as far as the tooltip
// shows it; built from the code GO runs.
GoPreview PreviewForToolTip(const GoInputs& inputs);

// The ＧＯ button's tooltip for that preview: the beginning of what GO would
// copy, drawn as a page draws it, and how long the markup is; or, for a link
// without "/m", the warning GO would give. Only text: it names no resource
// to load.
QString GoPreviewToolTip(const GoPreview& preview, const QString& no_link_separator_message);

// How many characters the preview shows before "…": about one line.
inline constexpr std::size_t kPreviewCharacters = 30;
// A character longer than this many UTF-16 units is shown cut, and ends the
// preview: Qt takes seconds to lay out one of many thousand combining marks.
// The longest emoji sequences are about half as long.
inline constexpr std::size_t kPreviewCharacterUnits = 32;

}  // namespace velunari
