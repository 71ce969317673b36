#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

#include "user_session.h"

namespace velunari::e2e {

// The Wayland desktops the program is tried on, each headless.
enum class Compositor {
  kSway,    // wlroots: keys typed with wtype, windows through swaymsg
  kMutter,  // GNOME: keys through mutter's remote desktop interface
  kKwin,    // KDE: keys and windows through kwin's fake input and window management
};

// The program on Wayland: a headless compositor of the test's own in a user
// session (see UserSession; sway refuses to run as root), the program on
// Qt's Wayland platform, driven by keyboard as the headless seats have no
// pointer, its clipboard read and taken by wl-paste and wl-copy as another
// program would. A compositor that does not come up leaves error() saying
// why.
class WaylandSession {
 public:
  explicit WaylandSession(Compositor compositor);
  ~WaylandSession();
  WaylandSession(const WaylandSession&) = delete;
  WaylandSession& operator=(const WaylandSession&) = delete;

  bool ok() const { return user_.ok(); }
  QString error() const { return user_.error(); }

  // Starts the program on one of Qt's Wayland platforms ("wayland",
  // "wayland-egl") and waits until its window has the keyboard.
  bool StartProgram(const QString& platform = QStringLiteral("wayland"));
  QProcess* program() const { return program_.get(); }
  // Whether the program's process is still there (it may have ended
  // unnoticed: nothing here runs an event loop).
  bool ProgramRunning();
  // What the program wrote on its standard error (and output), line by line.
  QStringList ProgramMessages();

  // The program's window as the compositor describes it: "focused", and
  // "app_id" where the compositor tells it (mutter has no way to list
  // windows: there only "focused" is known, from what the program was told).
  QJsonObject Window();
  bool TellsAppId() const { return compositor_ != Compositor::kMutter; }
  // Closes the program's window as its close box would: sway's kill
  // command, Alt+F4 on mutter and kwin.
  void Close();

  // Types text into the focused control (ASCII only on mutter and kwin,
  // whose clients press the keys of a US layout), or presses keys by their
  // xkb names. False when the compositor did not take them, or on mutter
  // when they did not reach the program's window.
  bool Type(const QString& text);
  bool Keys(const QStringList& keys);

  // Waits until the program has taken the clipboard since keys were last
  // sent; false when it did not. Needed before reading the clipboard on
  // mutter, where a reader takes the keyboard and a copy the program makes
  // meanwhile is refused; elsewhere true at once (the copy is read when it
  // comes).
  bool ProgramCopied();

  // The clipboard as another program reads it: the given type, or the list
  // of types offered.
  QByteArray Paste(const QString& type);
  QStringList PasteTypes();
  // Another program takes the clipboard with text.
  void Copy(const QString& text);
  // Puts text on the clipboard and pastes it into the focused text box
  // (Ctrl+V); false when the keys were not taken.
  bool PasteIntoTextBox(const QString& text);
  // Starts a program of the session's user, for the test to end or leave
  // to the session's end.
  std::unique_ptr<QProcess> Launch(const QString& program, const QStringList& arguments);

 private:
  bool StartSway();
  bool StartMutter();
  bool StartKwin();
  // Waits until the compositor has made its Wayland socket and names it for
  // the clients; false when it ended first or took too long.
  bool WaitForDisplay(QProcess* compositor, const QString& name);
  bool StartInputClient(const QString& program);
  QByteArray Ask(const QString& command);
  bool SendKeys(const QString& command, bool reach_program);
  QByteArray Sway(const QStringList& arguments);
  // Where a program started in the session writes, and the end of it.
  QString Log(const QString& name) const;
  QString LogTail(const QString& name) const;

  Compositor compositor_;
  UserSession user_;
  QProcess* input_client_ = nullptr;  // mutter's or kwin's, owned by user_
  std::unique_ptr<QProcess> program_;
  int programs_started_ = 0;
  int copies_before_keys_ = 0;  // on mutter, as the program's log counts them
  QString program_log_;
};

}  // namespace velunari::e2e
