#include "selection_request_guard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>

#include "markup_mime_data.h"
#include "x11_connection.h"

namespace velunari {
namespace {

// More pairs than any real program asks for in one request; a longer list is
// refused rather than read.
constexpr std::uint32_t kMostAtoms = 4096;

const QString kTargets = QStringLiteral("TARGETS");
const QString kMultiple = QStringLiteral("MULTIPLE");
const QString kTimestamp = QStringLiteral("TIMESTAMP");
const QString kSaveTargets = QStringLiteral("SAVE_TARGETS");
// X11's own names for plain text, which Qt offers beside "text/plain".
const QString kUtf8String = QStringLiteral("UTF8_STRING");
const QString kString = QStringLiteral("STRING");
const QString kText = QStringLiteral("TEXT");

}  // namespace

std::unique_ptr<SelectionRequestGuard> SelectionRequestGuard::ForThisPlatform(
    CurrentMarkup current) {
  xcb_connection_t* connection = x11::Connection();
  if (connection == nullptr) return nullptr;
  std::unique_ptr<SelectionRequestGuard> guard(
      new SelectionRequestGuard(connection, std::move(current)));
  QCoreApplication::instance()->installNativeEventFilter(guard.get());
  return guard;
}

SelectionRequestGuard::SelectionRequestGuard(xcb_connection_t* connection, CurrentMarkup current)
    : connection_(connection), current_(std::move(current)) {}

SelectionRequestGuard::~SelectionRequestGuard() {
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

bool SelectionRequestGuard::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) return false;
  const auto& request = *static_cast<const xcb_selection_request_event_t*>(message);
  if (request.selection == Atom(QStringLiteral("CLIPBOARD"))) {
    if (const MarkupMimeData* markup = current_()) return AnswerClipboard(request, *markup);
  } else if (request.selection != XCB_ATOM_PRIMARY) {
    return false;
  }
  return AnswerPrimary(request);
}

bool SelectionRequestGuard::AnswerClipboard(const xcb_selection_request_event_t& request,
                                            const MarkupMimeData& markup) {
  if (request.target == Atom(kMultiple)) {
    ServeMultiple(request, markup);
    return true;
  }
  const std::vector<unsigned> offered = Targets(markup.formats());
  const QString format = DataFormat(request.target);
  const bool refused = std::find(offered.begin(), offered.end(), request.target) == offered.end() ||
                       (!format.isEmpty() && !markup.Form(format));
  if (refused) x11::Notify(connection_, request, XCB_NONE);
  // Otherwise Qt sends it, and finds the form already written.
  return refused;
}

// The primary selection holds what is selected in the text box, Qt's own.
// Qt answers for it, but for MULTIPLE.
bool SelectionRequestGuard::AnswerPrimary(const xcb_selection_request_event_t& request) {
  if (request.target != Atom(kMultiple)) return false;
  x11::Notify(connection_, request, XCB_NONE);
  return true;
}

void SelectionRequestGuard::ServeMultiple(const xcb_selection_request_event_t& request,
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
  if (list == nullptr || list->format != 32 || list->bytes_after != 0 || list->value_len % 2 != 0) {
    x11::Notify(connection_, request, XCB_NONE);
    return;
  }
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
  std::vector<xcb_atom_t> pairs(atoms, atoms + list->value_len);
  const std::vector<unsigned> offered = Targets(markup.formats());
  bool any_failed = false;
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    if (pairs[i + 1] == XCB_NONE ||
        !Convert(markup, offered, pairs[i], request.requestor, pairs[i + 1])) {
      pairs[i + 1] = XCB_NONE;
      any_failed = true;
    }
  }
  // A pair that could not be converted has its property set to None in the
  // list, as ICCCM asks.
  if (any_failed) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                        list->type, 32, static_cast<std::uint32_t>(pairs.size()), pairs.data());
  }
  x11::Notify(connection_, request, request.property);
}

bool SelectionRequestGuard::Convert(const MarkupMimeData& markup,
                                    const std::vector<unsigned>& offered, unsigned target,
                                    unsigned requestor, unsigned property) {
  if (target == Atom(kTargets)) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(offered.size()), offered.data());
    return true;
  }
  // Latin-1 (STRING, TEXT) is Qt's conversion, made anew for each reader;
  // inside MULTIPLE only the kept forms are sent, and only those that fit
  // in one request.
  const QString format = DataFormat(target);
  if (format.isEmpty() || target == Atom(kString) || target == Atom(kText) ||
      std::find(offered.begin(), offered.end(), target) == offered.end()) {
    return false;
  }
  const std::optional<QByteArray> bytes = markup.Form(format);
  if (!bytes || static_cast<std::size_t>(bytes->size()) > x11::LargestPropertyBytes(connection_)) {
    return false;
  }
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, target, 8,
                      static_cast<std::uint32_t>(bytes->size()), bytes->constData());
  return true;
}

std::vector<unsigned> SelectionRequestGuard::Targets(const QStringList& formats) {
  std::vector<unsigned> targets;
  const auto add = [&](const QString& name) {
    const unsigned atom = Atom(name);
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

QString SelectionRequestGuard::DataFormat(unsigned target) {
  const QString name = names_.value(target);
  if (name == kUtf8String || name == kString || name == kText) return MarkupMimeData::kPlainText;
  if (name.isEmpty() || name == kTargets || name == kMultiple || name == kTimestamp ||
      name == kSaveTargets) {
    return {};
  }
  return name;
}

unsigned SelectionRequestGuard::Atom(const QString& name) {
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
