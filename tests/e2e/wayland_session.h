#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

#include "user_session.h"

namespace velunari::e2e {

// The program on Wayland: a headless sway of the test's own in a user
// session (see UserSession; sway refuses to run as root), the program on
// Qt's Wayland platform, keys typed with wtype and the clipboard read with
// wl-paste. The headless seat has no pointer: everything goes by keyboard.
class WaylandSession {
 public:
  WaylandSession();

  bool ok() const { return user_.ok(); }
  QString error() const { return user_.error(); }

  // Starts the program and waits until its window is in the compositor's
  // tree.
  bool StartProgram();
  QProcess* program() const { return program_.get(); }
  // The program's window as the compositor describes it (app_id, name, …).
  QJsonObject Window();
  // Closes the program's window as its close box would.
  void Close();

  // Types text into the focused control, then presses keys (xkb names).
  void Type(const QString& text);
  void Keys(const QStringList& keys);

  // The clipboard as another program reads it: the given type, or the list
  // of types offered.
  QByteArray Paste(const QString& type);
  QStringList PasteTypes();
  // Another program copies text, as wl-copy does (it stays to serve it).
  void Copy(const QString& text);

 private:
  QByteArray Sway(const QStringList& arguments);

  UserSession user_;
  std::unique_ptr<QProcess> program_;
};

}  // namespace velunari::e2e
