#pragma once

#include <QString>

#include "go_command.h"

namespace velunari {

// The ＧＯ button's tooltip for the inputs as they are: the beginning of
// what GO would copy, drawn as a page draws it, and how long the markup is;
// or, for a link without "/m", the warning GO would give. Built from the
// code GO runs, and only from text: it names no resource to load.
QString GoPreviewToolTip(const GoInputs& inputs, const QString& no_link_separator_message);

// How many characters the preview shows before "…": about one line.
inline constexpr std::size_t kPreviewCharacters = 30;

}  // namespace velunari
