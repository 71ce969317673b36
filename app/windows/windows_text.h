#pragma once

#include <windows.h>

#include <QString>

namespace velunari {

// A system error (GetLastError) as the system says it, in the user's
// language.
QString SystemErrorText(DWORD error);

// Whether a handle is a console's, which takes characters rather than
// bytes.
bool IsConsole(HANDLE handle);

// Writes UTF-16 text to a console, whole; false on an error.
bool WriteConsoleText(HANDLE console, const wchar_t* text, std::size_t length);

}  // namespace velunari
