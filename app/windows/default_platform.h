#pragma once

#include <QByteArray>
#include <QString>

namespace velunari {

// The platforms for Qt to try, as QT_QPA_PLATFORM lists them, where the
// user has chosen none: on Windows, always Qt's own choice (its Windows
// platform), so empty.
QByteArray DefaultPlatform(const QString& command_line_platform);

// The platform Qt starts on first, by its plugin's name: the first that
// -platform or QT_QPA_PLATFORM names, otherwise "windows".
QByteArray FirstPlatform(const QString& command_line_platform);

}  // namespace velunari
