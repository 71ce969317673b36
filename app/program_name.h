#pragma once

namespace velunari {

// Names the program for Qt before its application object exists:
// compositors and taskbars match its windows to the installed desktop entry
// and its icon by this name.
void NameTheProgram();

}  // namespace velunari
