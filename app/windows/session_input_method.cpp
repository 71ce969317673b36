/*
 * Gives an empty module name for every platform.
 */
#include "session_input_method.h"

namespace velunari {

// The parameter is unnamed as nothing reads it.
QByteArray SessionInputMethodModule(const QByteArray&) { return {}; }

}  // namespace velunari
