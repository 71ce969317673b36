#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "wait_until.h"

namespace velunari::e2e {

// A private home, environment and D-Bus session for the programs a test
// starts, as a user logging in has them. Some desktop components refuse to
// run as root (Mozc's server, sway), so where the test runs as root every
// program starts as the user nobody. Each program started with this home
// ends with the session, found by its PID, those that detach included.
class UserSession {
 public:
  UserSession();
  ~UserSession();
  UserSession(const UserSession&) = delete;
  UserSession& operator=(const UserSession&) = delete;

  // False when a part of the session did not start; error() says which and
  // why. The first failure is kept.
  bool ok() const { return error_.isEmpty(); }
  QString error() const { return error_; }
  void Fail(const QString& why);

  QString home() const { return home_.path(); }
  // How each program starts as the session's user: empty, or setpriv.
  const QStringList& prefix() const { return prefix_; }
  QProcessEnvironment& environment() { return environment_; }

  // Writes a file below the home, for the session's user.
  bool WriteFile(const QString& relative_path, const QByteArray& contents);

  // With output_file, what the program writes (standard output and error)
  // goes to that file: a pipe that nobody reads would stop it once full.
  std::unique_ptr<QProcess> Launch(const QString& program, const QStringList& arguments,
                                   const QString& output_file = {});
  // Starts a program that runs for the whole session.
  QProcess* StartDaemon(const QString& program, const QStringList& arguments,
                        const QString& output_file = {});
  // Runs a program to its end and gives its standard output; empty when it
  // fails or runs past timeout_ms.
  QByteArray Run(const QStringList& command, int timeout_ms = 5000);

  // Starts a D-Bus bus of the session's and names it in the environment, as
  // its session bus or in another variable (a stand-in for the system bus).
  bool StartBus(const QString& variable = QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

 private:
  bool HandOver(const QString& path);

  QTemporaryDir home_;
  QStringList prefix_;
  QProcessEnvironment environment_;
  std::vector<std::unique_ptr<QProcess>> daemons_;
  QString error_;
};

}  // namespace velunari::e2e
