#pragma once

#include <QObject>

class QWidget;

namespace velunari {

// WORKAROUND: when Qt 6.4 carries out a close, it destroys the window's
// platform window, and on Wayland that races with Qt's event thread, which
// may at that moment be delivering a frame callback to it: a crash in
// QWaylandWindow::handleFrameCallback, or "QMutex: destroying locked
// mutex". A close just after a repaint is enough, and the process now
// lives on after the close to serve the clipboard. A hidden window keeps
// its platform window, so every close of the window hides it instead and
// emits Closed. (In a headless mutter under load this took the failures
// from 7 in 80 test runs of some 20 closes each to 6 in 240; what is left
// is a libwayland assertion as the hide takes the surface down, inside Qt.)
class CloseHidesWindow : public QObject {
  Q_OBJECT

 public:
  explicit CloseHidesWindow(QWidget& window);

 signals:
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
};

}  // namespace velunari
