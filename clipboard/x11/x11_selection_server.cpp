#include "x11_selection_server.h"

#include <xcb/xfixes.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <set>

#include "clipboard_log.h"
#include "markup_mime_data.h"
#include "shared_encoding.h"
#include "x11_connection.h"

namespace velunari {
namespace {

// More pairs than any real program asks for in one request; a longer list is
// refused rather than read.
constexpr std::uint32_t kMostAtoms = 4096;

const QString kClipboard = QStringLiteral("CLIPBOARD");
const QString kTargets = QStringLiteral("TARGETS");
const QString kMultiple = QStringLiteral("MULTIPLE");
const QString kTimestamp = QStringLiteral("TIMESTAMP");
const QString kSaveTargets = QStringLiteral("SAVE_TARGETS");
// X11's own names for plain text, which Qt offers beside "text/plain".
const QString kUtf8String = QStringLiteral("UTF8_STRING");
const QString kString = QStringLiteral("STRING");
const QString kText = QStringLiteral("TEXT");

}  // namespace

// A write of Write's: a checked request, and the transfer it started when
// the data goes in pieces.
struct X11SelectionServer::Answer {
  unsigned sequence = 0;
  bool in_pieces = false;
  xcb_window_t requestor = XCB_NONE;
  xcb_atom_t property = XCB_NONE;
};

std::unique_ptr<X11SelectionServer> X11SelectionServer::ForThisSession(CurrentMarkup current) {
  xcb_connection_t* connection = x11::Connection();
  if (connection == nullptr) return nullptr;
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
  if (xfixes == nullptr || xfixes->present == 0) return nullptr;
  const x11::ReplyPointer<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
      connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, 0), nullptr));
  if (version == nullptr) return nullptr;
  std::unique_ptr<X11IncrTransfers> transfers = X11IncrTransfers::Connect();
  if (transfers == nullptr) return nullptr;
  std::unique_ptr<X11SelectionServer> server(new X11SelectionServer(
      connection, static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY),
      std::move(transfers), std::move(current)));
  QCoreApplication::instance()->installNativeEventFilter(server.get());
  return server;
}

X11SelectionServer::X11SelectionServer(xcb_connection_t* connection, std::uint8_t owner_event,
                                       std::unique_ptr<X11IncrTransfers> transfers,
                                       CurrentMarkup current)
    : connection_(connection),
      owner_event_(owner_event),
      watcher_(xcb_generate_id(connection)),
      current_(std::move(current)),
      transfers_(std::move(transfers)) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, watcher_, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
  xcb_xfixes_select_selection_input(connection, watcher_, Atom(kClipboard),
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  xcb_flush(connection);
  connect(transfers_.get(), &X11IncrTransfers::AllEnded, this, &X11SelectionServer::TransfersEnded);
}

X11SelectionServer::~X11SelectionServer() {
  // The application may already be gone when this is destroyed.
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  xcb_destroy_window(connection_, watcher_);
  xcb_flush(connection_);
}

bool X11SelectionServer::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto& event = *static_cast<const xcb_generic_event_t*>(message);
  const std::uint8_t kind = event.response_type & 0x7F;
  if (kind == owner_event_) {
    if (reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event).window != watcher_) {
      return false;  // Qt's own
    }
    OwnerChanged(event);
    return true;
  }
  if (kind != XCB_SELECTION_REQUEST) return false;
  const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
  if (request.selection == Atom(kClipboard)) {
    // Anything else on it (text copied from the text box) is Qt's.
    const MarkupMimeData* markup = current_();
    if (markup == nullptr) return false;
    AnswerClipboard(request, *markup);
    return true;
  }
  return request.selection == XCB_ATOM_PRIMARY && AnswerPrimary(request);
}

void X11SelectionServer::OwnerChanged(const xcb_generic_event_t& event) {
  const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
  if (notify.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
      x11::IsOurs(connection_, notify.owner)) {
    owned_since_ = notify.selection_timestamp;
    qCDebug(lcX11Clipboard) << "the clipboard is ours since" << *owned_since_;
    return;
  }
  if (!owned_since_) return;
  owned_since_.reset();
  qCDebug(lcX11Clipboard) << "the clipboard was taken by window" << notify.owner;
  emit Taken();
}

void X11SelectionServer::AnswerClipboard(const xcb_selection_request_event_t& request,
                                         const MarkupMimeData& markup) {
  // Asked of a clipboard that is no longer ours, or that was not yet.
  if (!owned_since_ || (request.time != XCB_CURRENT_TIME && request.time < *owned_since_)) {
    qCDebug(lcX11Clipboard) << "refused" << AtomName(request.target) << "to window"
                            << request.requestor << "at time" << request.time
                            << "(the clipboard is not ours then)";
    x11::Notify(connection_, request, XCB_NONE);
    return;
  }
  if (request.target == Atom(kMultiple)) {
    ServeMultiple(request, markup);
    return;
  }
  // A client too old to name a property means the target's own.
  const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
  const std::optional<Answer> answer = Write(markup, request.target, request.requestor, property);
  const bool served = answer && Arrived(*answer);
  qCDebug(lcX11Clipboard) << (served ? "answered" : "refused") << AtomName(request.target)
                          << "to window" << request.requestor << "in" << AtomName(property)
                          << (answer && answer->in_pieces ? "(in pieces)" : "");
  x11::Notify(connection_, request, served ? property : XCB_NONE);
  if (served) emit Served();
}

// The primary selection holds what is selected in the text box, Qt's own.
bool X11SelectionServer::AnswerPrimary(const xcb_selection_request_event_t& request) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  // Qt's record says whether the selection is its own; if it is not, its
  // data would be asked of its owner.
  const bool offered =
      request.target != Atom(kMultiple) && request.target != Atom(kSaveTargets) &&
      clipboard->ownsSelection() && [&] {
        const std::vector<xcb_atom_t> targets =
            Targets(clipboard->mimeData(QClipboard::Selection)->formats());
        return std::find(targets.begin(), targets.end(), request.target) != targets.end();
      }();
  if (!offered) {
    qCDebug(lcX11Clipboard) << "refused primary" << AtomName(request.target) << "to window"
                            << request.requestor;
    x11::Notify(connection_, request, XCB_NONE);
  }
  // Otherwise Qt sends it.
  return !offered;
}

void X11SelectionServer::ServeMultiple(const xcb_selection_request_event_t& request,
                                       const MarkupMimeData& markup) {
  // The list is read once, and only what was read is served: the requestor
  // may change its property meanwhile.
  const x11::ReplyPointer<xcb_get_property_reply_t> list(
      request.property == XCB_NONE
          ? nullptr
          : xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, request.requestor, request.property,
                                 XCB_GET_PROPERTY_TYPE_ANY, 0, kMostAtoms),
                nullptr));
  // Pairs of 32-bit atoms, a target and the property to put it in.
  if (list == nullptr || list->format != 32 || list->bytes_after != 0 || list->value_len % 2 != 0 ||
      (list->type != Atom(QStringLiteral("ATOM_PAIR")) && list->type != XCB_ATOM_ATOM)) {
    x11::Notify(connection_, request, XCB_NONE);
    return;
  }
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
  std::vector<xcb_atom_t> pairs(atoms, atoms + list->value_len);
  std::vector<std::optional<Answer>> answers(pairs.size() / 2);
  // Each target's data goes out once for the whole list, however often it
  // names it.
  std::set<xcb_atom_t> written;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const xcb_atom_t target = pairs[2 * i];
    const xcb_atom_t property = pairs[2 * i + 1];
    const bool data = TargetEncoding(target).has_value();
    if (property == XCB_NONE || property == request.property ||
        (data && !written.insert(target).second)) {
      continue;
    }
    answers[i] = Write(markup, target, request.requestor, property);
  }
  bool any_failed = false;
  bool any_served = false;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (!answers[i] || !Arrived(*answers[i])) {
      pairs[2 * i + 1] = XCB_NONE;
      any_failed = true;
    } else {
      any_served = true;
    }
  }
  qCDebug(lcX11Clipboard) << "MULTIPLE of" << answers.size() << "pairs to window"
                          << request.requestor << (any_failed ? "with some not written" : "whole");
  if (any_failed) {
    x11::Discard(connection_, x11::PutProperty(connection_, request.requestor, request.property,
                                               list->type, 32, pairs.size(), pairs.data()));
  }
  x11::Notify(connection_, request, request.property);
  if (any_served) emit Served();
}

std::optional<X11SelectionServer::Answer> X11SelectionServer::Write(const MarkupMimeData& markup,
                                                                    xcb_atom_t target,
                                                                    xcb_window_t requestor,
                                                                    xcb_atom_t property) {
  const std::vector<xcb_atom_t> offered = Targets(markup.formats());
  if (std::find(offered.begin(), offered.end(), target) == offered.end()) return std::nullopt;
  if (target == Atom(kTargets)) {
    return Answer{x11::PutProperty(connection_, requestor, property, XCB_ATOM_ATOM, 32,
                                   offered.size(), offered.data())
                      .sequence};
  }
  if (target == Atom(kTimestamp)) {
    const std::uint32_t since = *owned_since_;
    return Answer{
        x11::PutProperty(connection_, requestor, property, XCB_ATOM_INTEGER, 32, 1, &since)
            .sequence};
  }
  const bool for_wayland =
      (target == Atom(kString) || target == Atom(kText)) && AsksForWaylandPrograms(requestor);
  if (for_wayland) qCDebug(lcX11Clipboard) << AtomName(target) << "in UTF-8, for Wayland programs";
  const std::optional<Encoding> encoding = for_wayland ? Encoding::Utf8 : TargetEncoding(target);
  if (!encoding) return std::nullopt;  // MULTIPLE inside MULTIPLE, SAVE_TARGETS
  const xcb_atom_t type = for_wayland ? Atom(kUtf8String) : TargetType(target);
  std::shared_ptr<SharedEncoding> shared = markup.markup().Shared(*encoding);
  if (shared == nullptr) return std::nullopt;
  // Data larger than one request is written as far as the reader has come.
  if (shared->size() > x11::LargestPropertyBytes(connection_)) {
    return Answer{transfers_->Start(requestor, property, type, std::move(shared)), true, requestor,
                  property};
  }
  std::optional<QByteArray> bytes = markup.markup().Bytes(*encoding);
  if (!bytes) return std::nullopt;
  return Answer{x11::PutProperty(connection_, requestor, property, type, 8,
                                 static_cast<std::size_t>(bytes->size()), bytes->constData())
                    .sequence};
}

bool X11SelectionServer::Arrived(const Answer& answer) {
  if (!answer.in_pieces) return x11::Succeeded(connection_, xcb_void_cookie_t{answer.sequence});
  if (transfers_->Announced(answer.sequence)) return true;
  transfers_->Cancel(answer.requestor, answer.property);
  return false;
}

std::vector<xcb_atom_t> X11SelectionServer::Targets(const QStringList& formats) {
  std::vector<xcb_atom_t> targets;
  const auto add = [&](const QString& name) {
    const xcb_atom_t atom = Atom(name);
    if (std::find(targets.begin(), targets.end(), atom) == targets.end()) targets.push_back(atom);
  };
  for (const QString& format : formats) {
    add(format);
    if (format == MarkupMimeData::kPlainText) {
      add(kUtf8String);
      add(kString);
      add(kText);
    }
  }
  for (const QString& name : {kTargets, kMultiple, kTimestamp, kSaveTargets}) add(name);
  return targets;
}

std::optional<Encoding> X11SelectionServer::TargetEncoding(xcb_atom_t target) {
  const QString name = names_.value(target);
  if (name == kUtf8String) return Encoding::Utf8;
  if (name == kString || name == kText) return Encoding::Latin1;
  return EncodingOf(name);
}

// A Wayland desktop's compositor is the window manager of its XWayland, and
// passes the clipboard of X11 programs on to Wayland programs: for their
// plain "text/plain", which they read as UTF-8, it asks for X11's own plain
// text, STRING (mutter) or TEXT (kwin, wlroots), which carries Latin-1. Its
// requests come from a window of the client that holds the window manager's
// selection (WM_S0: XWayland has one screen), which the server's ids tell.
bool X11SelectionServer::AsksForWaylandPrograms(xcb_window_t requestor) {
  const x11::ReplyPointer<xcb_get_selection_owner_reply_t> manager(xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, Atom(QStringLiteral("WM_S0"))), nullptr));
  if (manager == nullptr || manager->owner == XCB_NONE) return false;
  const std::uint32_t client = ~xcb_get_setup(connection_)->resource_id_mask;
  return (manager->owner & client) == (requestor & client);
}

// Each target's data has the target's own type, as Qt gives it, but for
// TEXT, which names no encoding: its type is the one it is in, STRING.
xcb_atom_t X11SelectionServer::TargetType(xcb_atom_t target) {
  return target == Atom(kText) ? Atom(kString) : target;
}

// An atom's name for the log: asked of the server only while it is on.
QString X11SelectionServer::AtomName(xcb_atom_t atom) {
  const auto known = names_.constFind(atom);
  if (known != names_.constEnd()) return *known;
  if (atom == XCB_NONE || !lcX11Clipboard().isDebugEnabled()) return QString::number(atom);
  const x11::ReplyPointer<xcb_get_atom_name_reply_t> reply(
      xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
  if (reply == nullptr) return QString::number(atom);
  return QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                             xcb_get_atom_name_name_length(reply.get()));
}

xcb_atom_t X11SelectionServer::Atom(const QString& name) {
  const auto known = atoms_.constFind(name);
  if (known != atoms_.constEnd()) return *known;
  const xcb_atom_t atom = x11::Atom(connection_, name.toLatin1().constData());
  if (atom != XCB_NONE) {
    atoms_.insert(name, atom);
    names_.insert(atom, name);
  }
  return atom;
}

}  // namespace velunari
