#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "x_session.h"

namespace velunari::e2e {

enum class InputMethod { Fcitx5, IBus };

// The program as a Japanese user runs it: an X server, a D-Bus session and an
// input method framework with the Mozc conversion engine, all of the test's
// own, under a private home. Mozc's server refuses to run as root, so where
// the test runs as root the whole session runs as the user nobody. Typed
// romaji becomes kana in the text box; Space converts, Return confirms.
class InputMethodSession {
 public:
  explicit InputMethodSession(InputMethod method);
  ~InputMethodSession();
  InputMethodSession(const InputMethodSession&) = delete;
  InputMethodSession& operator=(const InputMethodSession&) = delete;

  // False when a part of the session did not start; error() says which and
  // why.
  bool ok() const { return error_.isEmpty(); }
  QString error() const { return error_; }

  XSession& x() { return x_; }

  // Types romaji into the focused text box, key by key, as a person does.
  void TypeRomaji(const QString& romaji);

 private:
  bool PrepareHome();
  bool StartBus();
  bool StartFramework();
  bool StartProgram();
  // Clicks the text box and waits until typed romaji come out as kana.
  bool WaitUntilConverting();
  void Fail(const QString& why);
  // Runs a client of the session and gives its standard output.
  QByteArray Client(const QStringList& command, int timeout_ms = 5000);

  InputMethod method_;
  QTemporaryDir home_;
  QStringList prefix_;  // how each client starts as the session's user
  QProcessEnvironment environment_;
  XSession x_{false};
  std::unique_ptr<QProcess> bus_;
  std::unique_ptr<QProcess> framework_;
  QString error_;
};

}  // namespace velunari::e2e
