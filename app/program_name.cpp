/*
 * Uses static setters, which need no application object; both macros must be string literals, as
 * QStringLiteral builds its data at compile time.
 */
#include "program_name.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "velunari_version.h"

namespace velunari {

void NameTheProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("Velunari"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VELUNARI_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(VELUNARI_APP_ID));
}

}  // namespace velunari
