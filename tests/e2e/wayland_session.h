#pragma once

#include <QImage>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "mozc_input_method.h"
#include "user_session.h"

namespace velunari::e2e {

// The Wayland desktops the program is tried on, each headless.
enum class Compositor {
  kSway,    // wlroots: keys and the pointer through its virtual devices, windows through swaymsg
  kMutter,  // GNOME's compositor alone, without X11: keys through its remote desktop interface
  kGnomeShell,  // GNOME as it runs, with XWayland and GNOME's X settings daemon
  kKwin,        // KDE: keys, the pointer and windows through kwin's fake input and window list
};

// The program on a Wayland desktop: a headless compositor of the test's own
// in a user session (see UserSession; sway refuses to run as root) with the
// environment the desktop's session gives (XDG_CURRENT_DESKTOP, on GNOME
// Shell also DISPLAY), driven by the keyboard and the pointer as a person
// would, its clipboard read and taken by wl-paste and wl-copy as another
// program would. A compositor that does not come up leaves error() saying
// why.
class WaylandSession {
 public:
  // scale: of the monitor, on GNOME Shell. input_method: with Mozc, started
  // on the session bus; on kwin fcitx5 is kwin's own input method
  // (kwin_wayland --inputmethod), as KDE sets it up, and on GNOME Shell IBus
  // is the one the shell starts. xwayland: mutter with XWayland too, as
  // GNOME runs it (GNOME Shell always has it).
  explicit WaylandSession(Compositor compositor, int scale = 1,
                          std::optional<InputMethod> input_method = std::nullopt,
                          bool xwayland = false);
  ~WaylandSession();
  WaylandSession(const WaylandSession&) = delete;
  WaylandSession& operator=(const WaylandSession&) = delete;

  bool ok() const { return user_.ok(); }
  QString error() const { return user_.error(); }
  // The environment the program starts with (QT_IM_MODULE, say).
  QProcessEnvironment& environment() { return user_.environment(); }

  // Starts the program, on one of Qt's Wayland platforms ("wayland",
  // "wayland-egl") or, with none given, on the one it chooses for the
  // desktop, and waits until its window has the keyboard.
  bool StartProgram(const QString& platform = {});
  QProcess* program() const { return program_.get(); }
  // The process of the program's window: the window's program that it
  // runs and waits for (see WindowProcessOf). It alone is left once the
  // window has closed with the markup still to serve.
  qint64 window_pid() const { return window_pid_; }
  // Whether the program runs on X11 (XWayland) rather than on Wayland.
  bool ProgramOnX11() const { return program_on_x11_; }
  // Whether the program's window process is still there (it may have ended
  // unnoticed: nothing here runs an event loop).
  bool ProgramRunning();
  // What the program wrote on its standard error (and output), line by line.
  QStringList ProgramMessages();

  // The program's window as the compositor describes it: "focused", and
  // "app_id" (the desktop entry the compositor pairs it with) where the
  // compositor tells it (mutter alone has no way to list windows: there only
  // "focused" is known, from what the program was told); on GNOME Shell also
  // "x11", true for an XWayland window, on sway its node of sway's tree.
  QJsonObject Window();
  bool TellsAppId() const { return compositor_ != Compositor::kMutter; }
  // Closes the program's window as its close box would: sway's kill
  // command, Alt+F4 on mutter, GNOME Shell and kwin.
  void Close();

  // Types text into the focused control (ASCII only, as a US keyboard
  // types it; on sway wtype types any text), or presses keys by their xkb
  // names. False when the compositor did not take them, or on mutter when
  // they did not reach the program's window.
  bool Type(const QString& text);
  bool Keys(const QStringList& keys);
  // Types ASCII text into whatever has the keyboard, as a person goes on
  // typing whatever else comes up: nothing waits for the program's window.
  // How many key events (presses and releases) it made; nothing when the
  // compositor took none.
  std::optional<int> TypeWherever(const QString& text);
  // How many key events the program's Wayland window has been sent.
  int KeysReached();
  // A click of the left button at a point of the window's client area (not
  // on mutter alone).
  bool Click(QPoint at);

  // Waits until the program has taken the clipboard since keys were last
  // sent or the pointer clicked; false when it did not. Needed before reading the clipboard on
  // mutter and GNOME Shell, where a reader takes the keyboard and a copy the
  // program makes meanwhile is refused; elsewhere true at once (the copy is
  // read when it comes).
  bool ProgramCopied();
  // Why the last of these calls that failed did (on mutter and GNOME Shell).
  QString LastFailure() const { return failure_; }

  // The clipboard as another program reads it: the given type (empty when
  // the reader has not read it all within timeout_ms), or the list of types
  // offered.
  QByteArray Paste(const QString& type, int timeout_ms = 5000);
  QStringList PasteTypes();
  // Another program takes the clipboard with text.
  void Copy(const QString& text);
  // Puts text on the clipboard and pastes it into the focused text box
  // (Ctrl+V); false when the keys were not taken.
  bool PasteIntoTextBox(const QString& text);
  // Presses Ctrl+V, pasting what the clipboard holds into the focused text
  // box; false when the keys were not taken.
  bool PressPaste();
  // Starts a program of the session's user, for the test to end or leave
  // to the session's end; its output, with its errors, to output_file where
  // one is given.
  std::unique_ptr<QProcess> Launch(const QString& program, const QStringList& arguments,
                                   const QString& output_file = {});

  // Whether the input method the compositor runs (kwin's) has set itself up
  // for the control that last took the focus, where the program speaks to it
  // through the compositor's text input; true where it does not. Until then
  // typed keys pass by the input method. It has once it takes the keyboard
  // (its modifiers reach the text input), which kwin 5.27 has it do for
  // every control, kwin 6.3 for the first only: it keeps the keyboard.
  bool CompositorInputMethodReady();

  // Runs a program of the session to its end and gives its standard output.
  QByteArray Run(const QStringList& command) { return user_.Run(command); }

  // A screenshot of the program's window as the compositor draws it, with
  // its frame or only the client area (GNOME Shell, kwin and sway); a null
  // image when the compositor gave none.
  QImage CaptureWindow(bool with_frame);

 private:
  // Ends the program as a logout does.
  void EndProgram();
  bool InstallDesktopEntry();
  bool StartSway();
  bool WriteGnomeSettings(const QByteArray& settings);
  bool StartMutter(bool xwayland);
  bool StartGnomeShell(int scale, bool mozc);
  bool StartKwin(bool own_input_method);
  QImage CaptureKwinWindow(bool with_frame);
  // Waits until the compositor has made its Wayland socket and names it for
  // the clients; false when it ended first or took too long.
  bool WaitForDisplay(QProcess* compositor, const QString& name);
  // GNOME Shell's X display, XWayland, as mutter names it in its log.
  bool WaitForX11(const QString& log);
  bool StartInputClient(const QString& program);
  QByteArray Ask(const QString& command);
  bool SendKeys(const QString& command, bool reach_program);
  // Whether the program's window has the keyboard, as its protocol log or
  // (for an X11 program on GNOME Shell) the shell tells it.
  bool ProgramFocused();
  QByteArray Sway(const QStringList& arguments);
  // The program's window in sway's tree, or kwin's description of it.
  QJsonObject SwayWindow();
  // The point of the screen under a point of the client area, where the
  // compositor tells where the window is (sway, kwin).
  std::optional<QPoint> OnScreen(QPoint at);
  bool ClickByRelativeMotion(QPoint at);
  bool Failed(const QString& why);
  // How the compositor ended and what it wrote last, when it has ended.
  QString CompositorEnded();
  // What ProgramCopied compares with.
  void NoteClipboard();
  QByteArray X11Clipboard();
  // Where a program started in the session writes, and the end of it.
  QString Log(const QString& name) const;
  QString LogTail(const QString& name) const;

  Compositor compositor_;
  UserSession user_;
  QProcess* compositor_process_ = nullptr;  // owned by user_
  QString compositor_log_;
  QString kwin_screen_;               // the X display kwin draws its screen in
  QProcess* input_client_ = nullptr;  // owned by user_
  std::unique_ptr<QProcess> program_;
  qint64 window_pid_ = -1;
  bool program_on_x11_ = false;
  QByteArray x11_window_;  // the X11 program's window, by its id
  int programs_started_ = 0;
  // The program's copies before the last keys or click: as its protocol log
  // counts them, or, for an X11 program, the X11 clipboard.
  int copies_before_ = 0;
  QByteArray x11_clipboard_before_;
  QString program_log_;
  QString failure_;
};

}  // namespace velunari::e2e
