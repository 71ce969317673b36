#pragma once

#include <QObject>

class QSocketNotifier;

namespace velunari {

// Ends the event loop on SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C, a closed
// terminal) as closing the window does, so that main returns normally and Qt
// hands the clipboard to a clipboard manager. The handler only writes to a
// pipe; the quitting happens in the event loop. A second signal ends the
// program at once.
class QuitOnSignals : public QObject {
  Q_OBJECT

 public:
  QuitOnSignals();
  ~QuitOnSignals() override;

 private:
  void Quit();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace velunari
