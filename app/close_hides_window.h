#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace velunari {

// WORKAROUND: when Qt 6.4 carries out a close, it destroys the window's
// platform window, and on Wayland taking a surface down races with Qt's
// event thread, which may at that moment be delivering the compositor's
// answer to the last frame drawn (a frame callback): a crash in
// QWaylandWindow::handleFrameCallback, "QMutex: destroying locked mutex",
// or a libwayland assertion. A close just after a repaint is enough, and
// the process now lives on after the close to serve the clipboard. So every
// close of the window is refused and the window hidden instead, which keeps
// its platform window; on Wayland only once it has drawn nothing for longer
// than a frame, so that no answer is on its way. Then Closed is emitted.
// WORKAROUND: on X11, Closed waits until the window manager has let go of
// the hidden window, so that the program cannot destroy it (as it ends)
// while the window manager is still taking its frame down. GNOME Shell 43
// does so under XWayland with requests that fail for a window already gone,
// and a failed request ends the shell, and with it a Wayland session.
class CloseHidesWindow : public QObject {
  Q_OBJECT

 public:
  explicit CloseHidesWindow(QWidget& window);

 signals:
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Hide();
  void WaitForWithdrawal();

  QWidget& window_;
  bool closing_ = false;
  QElapsedTimer withdrawal_;
};

}  // namespace velunari
