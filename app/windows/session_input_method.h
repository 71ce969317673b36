#pragma once

#include <QByteArray>

namespace velunari {

// The Qt module of an input method for a program that QT_IM_MODULE chooses
// none for: none on Windows, whose input methods (the Japanese IME) reach
// the window through Qt's Windows platform itself.
QByteArray SessionInputMethodModule(const QByteArray& first_platform);

}  // namespace velunari
