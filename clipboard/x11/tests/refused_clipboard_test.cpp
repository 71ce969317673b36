// The Qt clipboard adapter on a real X server, in this process: when another
// program holds the clipboard from a later time than the adapter can claim
// it, the adapter says the copy failed (and asks that program nothing).
#include <xcb/xcb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QThread>

#include "own_x_server.h"
#include "plain_markup.h"
#include "x11_clipboard.h"

namespace velunari {
namespace {

// Another client that takes the clipboard at the server's current time.
class Thief {
 public:
  Thief() : connection_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const char name[] = "CLIPBOARD";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
    xcb_set_selection_owner(connection_, window_, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }
  ~Thief() { xcb_disconnect(connection_); }

  // Whether anyone asked this client for the clipboard's data.
  bool WasAsked() {
    bool asked = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      asked |= (event->response_type & 0x7F) == XCB_SELECTION_REQUEST;
      std::free(event);
    }
    return asked;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t window_ = 0;
};

}  // namespace

class RefusedClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void ClipboardHeldByAnotherProgramIsReportedAsRefused() {
    const std::unique_ptr<X11Clipboard> clipboard = X11Clipboard::ForThisSession();
    QVERIFY(clipboard != nullptr);
    QVERIFY(clipboard->ReplaceMarkup(std::make_shared<PlainMarkup>(u"mine")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("mine"));

    // Every event Qt has seen is older than the thief's claim: Qt claims the
    // clipboard with the time of the last of them, which the server ignores.
    QCoreApplication::processEvents();
    QThread::msleep(20);
    Thief thief;
    QVERIFY(!clipboard->ReplaceMarkup(std::make_shared<PlainMarkup>(u"lost")));
    QVERIFY(!thief.WasAsked());
  }
};

}  // namespace velunari

int main(int argc, char* argv[]) {
  return velunari::e2e::WithOwnXServer([&] {
    QGuiApplication app(argc, argv);
    velunari::RefusedClipboardTest test;
    return QTest::qExec(&test, argc, argv);
  });
}

#include "refused_clipboard_test.moc"
