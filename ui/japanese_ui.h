#pragma once

class QCoreApplication;

namespace velunari {

// Makes Qt's own dialogs speak Japanese like the window, and sets up the
// font substitutes the window's fonts need. Call once, before any window.
void PrepareJapaneseUi(QCoreApplication& app);

}  // namespace velunari
