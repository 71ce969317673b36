#pragma once

#include <QObject>
#include <memory>

namespace velunari {

class ClipboardManagerHandOver;
class ServedClipboard;

// When the program may end. X11 and Wayland clipboards are served by the
// program that copied, so what GO put there would be gone with the process.
// When the window closes while the clipboard is still ours, the markup goes
// to a clipboard manager that will take all of it (X11), or else the process
// stays, without a window, serving it until another program copies; then it
// ends, once every reader still being sent the markup has it whole. Where
// the system keeps the copy itself (Windows), the program ends with its
// window. Ending means leaving the event loop with status 0.
class ClipboardLifetime : public QObject {
  Q_OBJECT

 public:
  explicit ClipboardLifetime(ServedClipboard& clipboard);
  ~ClipboardLifetime() override;

  // The window has closed (its close box, or the terminal hung up).
  void WindowClosed();
  // The session ends the program (logout, Ctrl+C): a manager that will take
  // the markup gets it first. Asked during a hand-over, it ends the program
  // as soon as that is over.
  void EndRequested();

  // True when Qt still holds a selection as the process ends. Qt would then
  // hand it to a manager during its own teardown, outside the event loop
  // and the program's own server; whatever a manager was to take it has
  // taken already, so such a process ends without that teardown.
  static bool QtStillHoldsASelection();

 signals:
  // The window has closed (and a manager, if any, has not taken the
  // markup) and the process goes on without it: serving the markup until
  // another program copies (markup_stays), or only to the readers still
  // being sent it. Once.
  void ServesWithoutTheWindow(bool markup_stays);

 private:
  enum class State { Running, HandingOver, Waiting, Finishing, Ending };

  // Hands over to a manager, if one will take the markup; then runs
  // after(kept). Returns false when there is nothing to hand to.
  bool HandOver(void (ClipboardLifetime::*after)(bool kept));
  void AfterCloseHandOver(bool kept);
  void AfterEndHandOver(bool kept);
  void Wait();
  void ClipboardChanged();
  // The clipboard is no longer ours: ends once no reader is still being
  // sent the markup.
  void FinishTransfers();
  void End();
  void GoOnWithoutTheWindow(bool markup_stays);

  ServedClipboard& clipboard_;
  State state_ = State::Running;
  bool end_requested_ = false;
  bool window_closed_ = false;
  bool without_the_window_ = false;
  std::unique_ptr<ClipboardManagerHandOver> hand_over_;
};

}  // namespace velunari
