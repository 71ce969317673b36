#pragma once

#include <QObject>

class QWidget;

namespace velunari {

// WORKAROUND: when Qt 6.4 carries out a close, it destroys the window's
// platform window, and on Wayland that races with Qt's event thread, which
// may at that moment be delivering a frame callback to it: a crash in
// QWaylandWindow::handleFrameCallback, or "QMutex: destroying locked
// mutex" and a libwayland assertion. A close just after a repaint is
// enough (in a headless mutter, under load, about 1 such close in 150),
// and the process now lives on after the close, serving the clipboard. A
// hidden window keeps its platform window: every close of the window hides
// it instead, and emits Closed.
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
