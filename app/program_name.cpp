#include "program_name.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace velunari {

void NameTheProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("Velunari"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VELUNARI_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(VELUNARI_APP_ID));
}

}  // namespace velunari
