#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "control_points.h"

namespace velunari::e2e {

// An X server of the test's own (Xvfb on a free display) with the real
// program in it, driven from outside as a person would: xdotool for the
// pointer and keys, xclip for the clipboard, ImageMagick's import for
// screenshots. Everything it starts ends with it, and with the test
// process if that dies.
class XSession {
 public:
  // With start_velunari false only the server runs; StartProgram starts
  // whatever is to be looked at.
  explicit XSession(bool start_velunari = true);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // False when the server or the program did not come up; error() says why.
  bool ok() const { return error_.isEmpty(); }
  QString error() const { return error_; }

  // Runs a command on this display and gives its standard output; empty
  // when it fails or runs past timeout_ms.
  QByteArray Run(const QStringList& command, const QByteArray& input = {}, int timeout_ms = 10000);

  // X window ids of the visible windows whose title matches the regular
  // expression, oldest first.
  QStringList VisibleWindows(const QString& title);
  // Waits, up to timeout_ms, until exactly `count` such windows are visible.
  bool WaitForWindows(const QString& title, int count, int timeout_ms = 10000);

  QString display() const { return display_; }
  // Ends the X server, as a logout does.
  void StopServer();
  QString main_window() const { return main_window_; }
  qint64 program_pid() const { return program_ ? program_->processId() : 0; }
  // The process of the program's window: the window's program that it
  // runs and waits for (see WindowProcessOf), or the program itself when
  // it runs none. It alone is left once the window has closed with the
  // markup still to serve.
  qint64 window_pid() const { return window_pid_; }
  QProcess* program() const { return program_.get(); }
  // Hands the program over to the caller, so that another can be started;
  // its window's process is the caller's to end too.
  std::unique_ptr<QProcess> TakeProgram() {
    window_pid_ = 0;
    return std::move(program_);
  }

  // From now on every client (the program, xdotool, xclip, import) starts
  // through prefix (for example setpriv, to run as another user) with
  // environment instead of this process's own; DISPLAY and the platform are
  // set as for every client. The server keeps running as it was started.
  void SetClients(const QStringList& prefix, const QProcessEnvironment& environment);

  // Starts program on this display, with the session's environment.
  std::unique_ptr<QProcess> Launch(const QString& program, const QStringList& arguments);
  // Makes the visible window titled `title` the main window, for a program
  // started some other way; false when there is none.
  bool AdoptWindow(const QString& title);
  // Starts program on this display and waits for its window titled `title`.
  bool StartProgram(const QString& program, const QStringList& arguments, const QString& title);

  // Closes the main window as its close box does: the window manager's
  // WM_DELETE_WINDOW message, sent by the test's X client.
  void CloseMainWindow();
  // Pointer click at a point of the main window (or of `window`).
  void Click(QPoint at, const QString& window = {});
  void MovePointerInto(const QString& window);
  void Key(const QString& keys);
  void TypeAscii(const QString& text);
  // Puts text on the clipboard with xclip and pastes it into the text box
  // with Ctrl+V, which is how Japanese and emoji arrive without an IME.
  void PasteIntoTextBox(const QString& text);
  // Picks a colour ("#rrggbb") on the swatch at `swatch` in the colour dialog.
  bool PickColor(QPoint swatch, const QString& html_color);

  // The clipboard as another program reads it, in the given target.
  QByteArray Clipboard(const QString& target = QStringLiteral("UTF8_STRING"));
  QImage Capture(const QString& window = {});

 private:
  bool StartServer();

  QString display_;
  QString main_window_;
  QString error_;
  QStringList client_prefix_;
  std::optional<QProcessEnvironment> client_environment_;
  std::unique_ptr<QProcess> server_;
  std::unique_ptr<QProcess> program_;
  qint64 window_pid_ = 0;
};

}  // namespace velunari::e2e
