// Another X client beside the program, playing the parts a test needs:
//   manager [odd-multiple]
//                    owns CLIPBOARD_MANAGER and, when the clipboard's owner
//                    leaves and asks it to (SAVE_TARGETS), keeps the
//                    clipboard's targets and serves them from then on; with
//                    odd-multiple it first sends the owner a MULTIPLE request
//                    of three atoms and prints "refused" or "served";
//   steal            keeps taking the clipboard and never answers a request;
//                    prints "request" for each it gets;
//   multiple ATOM... asks the clipboard's owner for a MULTIPLE conversion
//                    whose property holds the given atoms (target and
//                    property names in turn) and prints "refused", or
//                    "served" and then each property's contents in base64;
//   multiple-race N  N times asks the clipboard's owner for a MULTIPLE
//                    conversion of three pairs and, right after asking (0
//                    to 1 ms later, a different wait each time), makes the
//                    list seven atoms long; prints "served S refused R"
//                    once every request has been answered;
//   unread N TARGET  asks the owner N times for TARGET and never reads the
//                    answers;
//   close WINDOW     asks the window (an id) to close, as its close box does
//                    (WM_DELETE_WINDOW).
// It prints "ready" once it is in place.
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

xcb_connection_t* connection = nullptr;
xcb_window_t window = XCB_NONE;

struct Free {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

xcb_atom_t Atom(const char* name) {
  const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : XCB_NONE;
}

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

struct Property {
  xcb_atom_t type = XCB_NONE;
  std::uint8_t format = 8;
  QByteArray data;
};

Property Read(xcb_window_t owner, xcb_atom_t property) {
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 1, owner, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 28),
      nullptr));
  if (!reply) return {};
  return {reply->type, reply->format,
          QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     xcb_get_property_value_length(reply.get()))};
}

// Waits for the answer to one of our own conversion requests.
xcb_atom_t WaitForNotify() {
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    const Reply<xcb_generic_event_t> owned(event);
    if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
      return reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
    }
  }
  std::exit(1);
}

// Asks the selection's owner for target and reads the answer.
Property Convert(xcb_atom_t selection, xcb_atom_t target) {
  const xcb_atom_t into = Atom("VELUNARI_PEER");
  xcb_convert_selection(connection, window, selection, target, into, XCB_CURRENT_TIME);
  xcb_flush(connection);
  if (WaitForNotify() == XCB_NONE) return {};
  return Read(window, into);
}

void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = property;
  xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  xcb_flush(connection);
}

void Own(xcb_atom_t selection) {
  xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
  xcb_flush(connection);
}

// Asks the clipboard's owner for a MULTIPLE conversion of these atoms;
// false when it refuses.
bool AskMultiple(const QList<xcb_atom_t>& atoms) {
  const xcb_atom_t list = Atom("VELUNARI_PEER_MULTIPLE");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, list, Atom("ATOM_PAIR"), 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.constData());
  xcb_convert_selection(connection, window, Atom("CLIPBOARD"), Atom("MULTIPLE"), list,
                        XCB_CURRENT_TIME);
  xcb_flush(connection);
  return WaitForNotify() != XCB_NONE;
}

int Manager(bool odd_multiple) {
  const xcb_atom_t clipboard = Atom("CLIPBOARD");
  const xcb_atom_t targets = Atom("TARGETS");
  const xcb_atom_t save_targets = Atom("SAVE_TARGETS");
  const QList<xcb_atom_t> not_kept{targets, Atom("MULTIPLE"), Atom("TIMESTAMP"), save_targets};
  std::map<xcb_atom_t, Property> kept;
  Own(Atom("CLIPBOARD_MANAGER"));
  Say("ready");
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    const Reply<xcb_generic_event_t> owned(event);
    if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) continue;
    const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
    if (request.target == save_targets) {
      if (odd_multiple) {
        Say(AskMultiple({Atom("UTF8_STRING"), Atom("VELUNARI_A"), Atom("UTF8_STRING")})
                ? "served"
                : "refused");
      }
      const Property list = Convert(clipboard, targets);
      const auto* atoms = reinterpret_cast<const xcb_atom_t*>(list.data.constData());
      for (qsizetype i = 0; i < list.data.size() / 4; ++i) {
        if (!not_kept.contains(atoms[i])) kept[atoms[i]] = Convert(clipboard, atoms[i]);
      }
      Own(clipboard);
      Notify(request, request.property);
    } else if (request.selection == clipboard && request.target == targets) {
      QList<xcb_atom_t> offered{targets};
      for (const auto& [atom, property] : kept) offered << atom;
      xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                          XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(offered.size()),
                          offered.constData());
      Notify(request, request.property);
    } else if (request.selection == clipboard && kept.count(request.target) != 0) {
      const Property& property = kept[request.target];
      xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                          property.type, property.format,
                          static_cast<std::uint32_t>(property.data.size() / (property.format / 8)),
                          property.data.constData());
      Notify(request, request.property);
    } else {
      Notify(request, XCB_NONE);
    }
  }
  return 0;
}

// Takes the clipboard again and again, each time at the server's current
// time: whoever sets it with the time of an earlier event (a click) after
// that finds the request ignored.
int Steal() {
  const xcb_atom_t clipboard = Atom("CLIPBOARD");
  Own(clipboard);
  Say("ready");
  while (xcb_connection_has_error(connection) == 0) {
    Own(clipboard);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) Say("request");
      std::free(event);
    }
  }
  return 0;
}

int Multiple(const QList<QByteArray>& names) {
  QList<xcb_atom_t> atoms;
  for (const QByteArray& name : names) atoms << Atom(name.constData());
  Say("ready");
  if (!AskMultiple(atoms)) {
    Say("refused");
    return 0;
  }
  Say("served");
  for (qsizetype i = 1; i < atoms.size(); i += 2) {
    Say(Read(window, atoms[i]).data.toBase64().constData());
  }
  return 0;
}

int MultipleRace(int rounds) {
  const QList<xcb_atom_t> pairs{
      Atom("UTF8_STRING"), Atom("VELUNARI_A"), Atom("text/plain;charset=Shift_JIS"),
      Atom("VELUNARI_B"),  Atom("TARGETS"),    Atom("VELUNARI_C")};
  const QList<xcb_atom_t> odd = pairs + QList<xcb_atom_t>{Atom("UTF8_STRING")};
  const xcb_atom_t list = Atom("VELUNARI_PEER_MULTIPLE");
  const xcb_atom_t atom_pair = Atom("ATOM_PAIR");
  Say("ready");
  int served = 0;
  int refused = 0;
  for (int round = 0; round < rounds; ++round) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, list, atom_pair, 32,
                        static_cast<std::uint32_t>(pairs.size()), pairs.constData());
    xcb_convert_selection(connection, window, Atom("CLIPBOARD"), Atom("MULTIPLE"), list,
                          XCB_CURRENT_TIME);
    xcb_flush(connection);
    // The owner reads the list somewhere in this time.
    usleep(static_cast<useconds_t>(round % 50 * 20));
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, list, atom_pair, 32,
                        static_cast<std::uint32_t>(odd.size()), odd.constData());
    xcb_flush(connection);
    ++(WaitForNotify() != XCB_NONE ? served : refused);
  }
  std::printf("served %d refused %d\n", served, refused);
  return 0;
}

int Unread(int count, const char* target) {
  const xcb_atom_t clipboard = Atom("CLIPBOARD");
  const xcb_atom_t wanted = Atom(target);
  for (int i = 0; i < count; ++i) {
    const std::string name = "VELUNARI_PEER_" + std::to_string(i);
    xcb_convert_selection(connection, window, clipboard, wanted, Atom(name.c_str()),
                          XCB_CURRENT_TIME);
  }
  xcb_flush(connection);
  Say("ready");
  // Stays, reading nothing, until it is ended.
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) std::free(event);
  return 0;
}

// What a window manager sends when the close box is clicked.
int Close(const char* id) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(std::strtoul(id, nullptr, 0));
  message.type = Atom("WM_PROTOCOLS");
  message.data.data32[0] = Atom("WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&message));
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  Say("ready");
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return 1;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  window = xcb_generate_id(connection);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
  const QByteArray mode = argv[1];
  if (mode == "manager") return Manager(argc > 2 && QByteArray(argv[2]) == "odd-multiple");
  if (mode == "steal") return Steal();
  if (mode == "multiple") {
    QList<QByteArray> names;
    for (int i = 2; i < argc; ++i) names << argv[i];
    return Multiple(names);
  }
  if (mode == "multiple-race" && argc == 3) return MultipleRace(std::atoi(argv[2]));
  if (mode == "unread" && argc == 4) return Unread(std::atoi(argv[2]), argv[3]);
  if (mode == "close" && argc == 3) return Close(argv[2]);
  return 2;
}
