#pragma once

#include <QAbstractNativeEventFilter>
#include <memory>

struct xcb_connection_t;

namespace velunari {

// Refuses malformed MULTIPLE requests for the clipboard before Qt's X11 code
// reads them. A MULTIPLE request names a property that holds pairs of atoms
// (a target and the property to put it in); Qt 6.4 reads past its buffer when
// the count is odd, so any X client could crash the program while it owns the
// clipboard. Well-formed requests go on to Qt as before.
class SelectionRequestGuard : public QAbstractNativeEventFilter {
 public:
  // Installed on X11; nothing elsewhere, where there are no such requests.
  static std::unique_ptr<SelectionRequestGuard> ForThisPlatform();

  ~SelectionRequestGuard() override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  SelectionRequestGuard(xcb_connection_t* connection, unsigned multiple_atom);

  xcb_connection_t* connection_;
  unsigned multiple_atom_;
};

}  // namespace velunari
