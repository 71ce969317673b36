// Another X client beside the program, playing the parts a test needs:
//   manager [odd-multiple|silent|wrong-answer]
//                    owns CLIPBOARD_MANAGER and, when the clipboard's owner
//                    leaves and asks it to (SAVE_TARGETS), keeps the
//                    clipboard's targets and serves them from then on; with
//                    odd-multiple it first sends the owner a MULTIPLE request
//                    of three atoms and prints "refused" or "served"; a
//                    silent one never answers SAVE_TARGETS; one that answers
//                    wrongly tells the owner of a conversion of PRIMARY and
//                    of UTF8_STRING instead, and keeps nothing;
//   steal            keeps taking the clipboard and never answers a request;
//                    prints "request" for each it gets;
//   take-back        the same, but takes it only when it finds another
//                    client has it, looking every millisecond: a copy is
//                    made, and taken away;
//   take-at-owners-time
//                    asks the clipboard's owner when it took the clipboard
//                    (TIMESTAMP) and takes it with exactly that time; prints
//                    "taken" and stays until its standard input closes;
//   multiple [--type TYPE] [--flood] ATOM...
//                    asks the clipboard's owner for a MULTIPLE conversion
//                    whose property (of type ATOM_PAIR, or TYPE) holds the
//                    given atoms (target and property names in turn, or
//                    "#N" for the atom numbered N) and prints "refused", or
//                    "served", then "list" and the list's properties as it
//                    was left ("-" for None), then each property's contents
//                    in base64; with --flood it says "asked" once it has
//                    asked, and prints no contents;
//   multiple-race N  N times asks the clipboard's owner for a MULTIPLE
//                    conversion of three pairs and, right after asking (0
//                    to 1 ms later, a different wait each time), makes the
//                    list seven atoms long; prints "served S refused R"
//                    once every request has been answered;
//   unread N TARGET  asks the owner N times for TARGET and never reads the
//                    answers;
//   read [--pause|--sleep-after-first MS|--cut] [--types] [--first SELECTION]
//        [SELECTION:]TARGET...
//                    asks the owner of the selection (CLIPBOARD unless
//                    named) for each target into a property of its own, all
//                    from one window, and reads every answer, in pieces
//                    where they come so (INCR); prints "window ID", then,
//                    once all are in, for each target its size and SHA-256
//                    (and with --types the answer's type), or "refused" or
//                    "stalled" instead when it got none, or no piece for
//                    10 s. With --pause it prints "paused" after the first
//                    piece and waits for a line on its standard input; with
//                    --sleep-after-first it waits MS milliseconds there;
//                    with --cut it ends there, leaving the rest unread. With
//                    --first, the pieces of the other selections wait,
//                    unread, until those of SELECTION are all in;
//   close WINDOW     asks the window (an id) to close, as its close box does
//                    (WM_DELETE_WINDOW).
// It prints "ready" once it is in place.
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
bool AskMultiple(const QList<xcb_atom_t>& atoms, xcb_atom_t type = XCB_NONE, bool say = false) {
  const xcb_atom_t list = Atom("VELUNARI_PEER_MULTIPLE");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, list,
                      type != XCB_NONE ? type : Atom("ATOM_PAIR"), 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.constData());
  xcb_convert_selection(connection, window, Atom("CLIPBOARD"), Atom("MULTIPLE"), list,
                        XCB_CURRENT_TIME);
  xcb_flush(connection);
  if (say) Say("asked");
  return WaitForNotify() != XCB_NONE;
}

// Takes the first SAVE_TARGETS request and answers it as a manager that is
// broken answers: for another selection and another target, both on the
// request's own property.
void AnswerWrongly(const xcb_selection_request_event_t& request) {
  for (const xcb_atom_t selection : {xcb_atom_t{XCB_ATOM_PRIMARY}, request.selection}) {
    xcb_selection_request_event_t wrong = request;
    wrong.selection = selection;
    if (selection == request.selection) wrong.target = Atom("UTF8_STRING");
    Notify(wrong, request.property);
  }
}

int Manager(const QByteArray& kind) {
  const bool odd_multiple = kind == "odd-multiple";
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
    if (request.target == save_targets && kind == "silent") continue;
    if (request.target == save_targets && kind == "wrong-answer") {
      AnswerWrongly(request);
      continue;
    }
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
// Takes the clipboard back whenever another client has it, looking every
// millisecond.
int TakeBack() {
  const xcb_atom_t clipboard = Atom("CLIPBOARD");
  Own(clipboard);
  Say("ready");
  while (xcb_connection_has_error(connection) == 0) {
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, clipboard), nullptr));
    if (owner && owner->owner != window) Own(clipboard);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) Say("request");
      std::free(event);
    }
    usleep(1000);
  }
  return 0;
}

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

// An atom by name, or by number for "#N".
xcb_atom_t AtomNamed(const QByteArray& name) {
  if (name.startsWith('#')) return static_cast<xcb_atom_t>(name.mid(1).toULong());
  return Atom(name.constData());
}

int Multiple(QList<QByteArray> names) {
  xcb_atom_t type = XCB_NONE;
  if (names.size() >= 2 && names.first() == "--type") {
    type = Atom(names[1].constData());
    names = names.mid(2);
  }
  const bool flood = !names.isEmpty() && names.first() == "--flood";
  if (flood) names.removeFirst();
  QList<xcb_atom_t> atoms;
  for (const QByteArray& name : names) atoms << AtomNamed(name);
  Say("ready");
  if (!AskMultiple(atoms, type, flood)) {
    Say("refused");
    return 0;
  }
  Say("served");
  const Property list = Read(window, Atom("VELUNARI_PEER_MULTIPLE"));
  const auto* left = reinterpret_cast<const xcb_atom_t*>(list.data.constData());
  QByteArray properties = "list";
  for (qsizetype i = 1; i < list.data.size() / 4; i += 2) {
    properties += left[i] == XCB_NONE ? QByteArray(" -") : " " + names.value(i);
  }
  Say(properties.constData());
  if (flood) return 0;
  for (qsizetype i = 1; i < atoms.size(); i += 2) {
    Say(Read(window, atoms[i]).data.toBase64().constData());
  }
  return 0;
}

// Asks for the clipboard owner's time stamp, then takes the clipboard with
// that very time: the server lets it, as the time is not earlier.
int TakeAtOwnersTime() {
  const Property stamp = Convert(Atom("CLIPBOARD"), Atom("TIMESTAMP"));
  if (stamp.data.size() != 4) return 1;
  std::uint32_t time = 0;
  std::memcpy(&time, stamp.data.constData(), 4);
  xcb_set_selection_owner(connection, window, Atom("CLIPBOARD"), time);
  const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, Atom("CLIPBOARD")), nullptr));
  if (!owner || owner->owner != window) return 1;
  Say("taken");
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}

// One target being read into a property of its own.
struct Reading {
  xcb_atom_t selection = XCB_NONE;
  QByteArray target;
  xcb_atom_t atom = XCB_NONE;
  xcb_atom_t property = XCB_NONE;
  xcb_atom_t type = XCB_NONE;
  QByteArray data;
  bool in_pieces = false;
  bool piece_waiting = false;  // held back by --first
  bool done = false;
  bool refused = false;
};

QByteArray AtomName(xcb_atom_t atom) {
  const Reply<xcb_get_atom_name_reply_t> reply(
      xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
  if (!reply) return "-";
  return QByteArray(xcb_get_atom_name_name(reply.get()),
                    xcb_get_atom_name_name_length(reply.get()));
}

int ReadTargets(QList<QByteArray> arguments) {
  enum class After { Go, Pause, Sleep, Cut } after = After::Go;
  int sleep_ms = 0;
  bool types = false;
  xcb_atom_t first = XCB_NONE;
  while (!arguments.isEmpty() && arguments.first().startsWith("--")) {
    const QByteArray option = arguments.takeFirst();
    if (option == "--pause") after = After::Pause;
    if (option == "--cut") after = After::Cut;
    if (option == "--types") types = true;
    if (option == "--sleep-after-first" && !arguments.isEmpty()) {
      after = After::Sleep;
      sleep_ms = arguments.takeFirst().toInt();
    }
    if (option == "--first" && !arguments.isEmpty())
      first = Atom(arguments.takeFirst().constData());
  }
  std::vector<Reading> readings;
  for (const QByteArray& argument : arguments) {
    Reading reading;
    const qsizetype colon = argument.indexOf(':');
    reading.selection = Atom(colon > 0 ? argument.left(colon).constData() : "CLIPBOARD");
    reading.target = colon > 0 ? argument.mid(colon + 1) : argument;
    reading.atom = Atom(reading.target.constData());
    reading.property = Atom(("VELUNARI_PEER_" + QByteArray::number(readings.size())).constData());
    readings.push_back(reading);
  }
  std::printf("window %u\n", window);
  std::fflush(stdout);
  for (const Reading& reading : readings) {
    xcb_convert_selection(connection, window, reading.selection, reading.atom, reading.property,
                          XCB_CURRENT_TIME);
  }
  xcb_flush(connection);
  bool first_piece = true;
  const auto all_done = [&] {
    return std::all_of(readings.begin(), readings.end(), [](const Reading& r) { return r.done; });
  };
  const auto held = [&](const Reading& reading) {
    return first != XCB_NONE && reading.selection != first &&
           std::any_of(readings.begin(), readings.end(),
                       [&](const Reading& r) { return r.selection == first && !r.done; });
  };
  // Takes the piece waiting in the reading's property; true when it went on.
  const auto take_piece = [&](Reading& reading) {
    reading.piece_waiting = false;
    const Property piece = Read(window, reading.property);
    reading.data += piece.data;
    reading.done = piece.data.isEmpty();
    if (first_piece && !reading.done) {
      first_piece = false;
      if (after == After::Cut) return false;
      if (after == After::Pause) {
        Say("paused");
        std::string line;
        std::getline(std::cin, line);
      }
      if (after == After::Sleep) usleep(static_cast<useconds_t>(sleep_ms) * 1000);
    }
    return true;
  };
  QElapsedTimer since_event;
  since_event.start();
  while (!all_done()) {
    // Pieces held back for --first, once its selection is whole.
    for (Reading& reading : readings) {
      if (reading.piece_waiting && !held(reading) && !take_piece(reading)) return 0;
    }
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (event == nullptr) {
      if (xcb_connection_has_error(connection) != 0) return 1;
      if (since_event.hasExpired(10000)) break;
      usleep(1000);
      continue;
    }
    since_event.restart();
    const Reply<xcb_generic_event_t> owned(event);
    const std::uint8_t kind = event->response_type & 0x7F;
    if (kind == XCB_SELECTION_NOTIFY) {
      const auto& notify = *reinterpret_cast<xcb_selection_notify_event_t*>(event);
      for (Reading& reading : readings) {
        if (reading.done || reading.in_pieces || notify.target != reading.atom ||
            notify.selection != reading.selection) {
          continue;
        }
        if (notify.property == XCB_NONE) {
          reading.refused = reading.done = true;
        } else {
          // Read and deleted: for INCR, the deletion asks for the first piece.
          const Property got = Read(window, reading.property);
          reading.in_pieces = got.type == Atom("INCR");
          reading.type = got.type;
          if (!reading.in_pieces) {
            reading.data = got.data;
            reading.done = true;
          }
        }
        break;
      }
    } else if (kind == XCB_PROPERTY_NOTIFY) {
      const auto& notify = *reinterpret_cast<xcb_property_notify_event_t*>(event);
      if (notify.state != XCB_PROPERTY_NEW_VALUE) continue;
      for (Reading& reading : readings) {
        if (!reading.in_pieces || reading.done || notify.atom != reading.property) continue;
        if (held(reading)) {
          reading.piece_waiting = true;
        } else if (!take_piece(reading)) {
          return 0;
        }
        break;
      }
    }
  }
  for (const Reading& reading : readings) {
    if (!reading.done) {
      Say("stalled");
    } else if (reading.refused) {
      Say("refused");
    } else {
      std::printf(
          "%lld %s%s\n", static_cast<long long>(reading.data.size()),
          QCryptographicHash::hash(reading.data, QCryptographicHash::Sha256).toHex().constData(),
          types ? (" " + AtomName(reading.type)).constData() : "");
    }
  }
  std::fflush(stdout);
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
  if (mode == "manager") return Manager(argc > 2 ? QByteArray(argv[2]) : QByteArray());
  if (mode == "take-at-owners-time") return TakeAtOwnersTime();
  if (mode == "read") return ReadTargets(QList<QByteArray>(argv + 2, argv + argc));
  if (mode == "steal") return Steal();
  if (mode == "take-back") return TakeBack();
  if (mode == "multiple") return Multiple(QList<QByteArray>(argv + 2, argv + argc));
  if (mode == "multiple-race" && argc == 3) return MultipleRace(std::atoi(argv[2]));
  if (mode == "unread" && argc == 4) return Unread(std::atoi(argv[2]), argv[3]);
  if (mode == "close" && argc == 3) return Close(argv[2]);
  return 2;
}
