#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velunari::e2e {

// Locales such as "ja_JP.UTF-8", built by localedef into a folder of the
// test's own for the programs it starts with LOCPATH naming that folder:
// the machine need not have generated them.
class OwnLocales {
 public:
  explicit OwnLocales(const QStringList& names) {
    if (!folder_.isValid()) {
      error_ = QStringLiteral("no folder for the locales");
      return;
    }
    for (const QString& name : names) {
      QProcess localedef;
      localedef.start(QStringLiteral("localedef"),
                      {QStringLiteral("-i"), name.section(u'.', 0, 0), QStringLiteral("-f"),
                       name.section(u'.', 1), folder_.filePath(name)});
      if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit ||
          localedef.exitCode() != 0) {
        error_ = QStringLiteral("localedef could not build %1 (package locales): %2")
                     .arg(name, QString::fromLocal8Bit(localedef.readAllStandardError()));
        return;
      }
    }
  }

  bool ok() const { return error_.isEmpty(); }
  QString error() const { return error_; }
  // What LOCPATH is to name.
  QString path() const { return folder_.path(); }

 private:
  QTemporaryDir folder_;
  QString error_;
};

}  // namespace velunari::e2e
