#pragma once

#include <QString>

#include "mozc_input_method.h"
#include "user_session.h"
#include "x_session.h"

namespace velunari::e2e {

// The program as a Japanese user runs it: an X server, a user session (see
// UserSession) and an input method framework with the Mozc conversion
// engine, all of the test's own. Typed romaji become kana in the text box;
// Space converts, Return confirms. With module_chosen false, QT_IM_MODULE is
// not set, as for a GNOME user with IBus: the program finds the input method
// on the session bus itself.
class InputMethodSession {
 public:
  explicit InputMethodSession(InputMethod method, bool module_chosen = true);

  // False when a part of the session did not start; error() says which and
  // why.
  bool ok() const { return user_.ok() && x_.ok(); }
  QString error() const { return user_.ok() ? x_.error() : user_.error(); }

  XSession& x() { return x_; }

  // Types romaji into the focused text box, key by key, as a person does.
  void TypeRomaji(const QString& romaji);

 private:
  // Clicks the text box and waits until typed romaji come out as kana.
  bool WaitUntilConverting();

  InputMethod method_;
  UserSession user_;  // ends after the X session, with all it started
  XSession x_{false};
};

}  // namespace velunari::e2e
