#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "encoding.h"
#include "x11_incr_transfers.h"

namespace velunari {

class MarkupMimeData;

// Serves the clipboard on X11 while it holds this program's markup: every
// request for it is answered here, before Qt's own code sees it, which
// would write each encoding anew for every reader, send large ones in pieces
// only to one property of a window at a time, take unchecked lists and
// answer what it does not have with an empty success.
//  - Each target carries what it always has (text/plain, UTF8_STRING and
//    text/plain;charset=utf-8 UTF-8; STRING and TEXT Latin-1, but UTF-8 to
//    a Wayland compositor, which asks them for Wayland programs' plain
//    text; the Shift_JIS target code page 932), written once and shared by
//    every reader. An encoding that cannot be written (no memory for a very long
//    markup) is refused to that reader; a later one may try again.
//  - Data larger than one request goes in pieces (INCR), each transfer
//    on its own, and goes on after another program has copied.
//  - MULTIPLE is read once, as ATOM_PAIR (or ATOM) pairs, and each data
//    target is written at most once for it, so no list makes the program
//    write more than one copy of each encoding. What was not written (a target
//    not offered, the list's own property, a property that does not exist)
//    is set to None in the list, as the X11 conventions ask.
//  - A target not offered, and SAVE_TARGETS (which a clipboard manager is
//    asked, never the owner), are refused.
// The primary selection (what is selected in the text box) is Qt's; here
// it is only kept from answering MULTIPLE, SAVE_TARGETS and targets it
// does not offer.
//
// Whether the clipboard is still the program's is learnt from the server
// (XFixes), whoever took it and with whatever time stamp.
class X11SelectionServer : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  // The clipboard's markup while it is this program's, or nothing.
  using CurrentMarkup = std::function<const MarkupMimeData*()>;

  // Installed on X11 when the server tells of selection owners (XFixes);
  // nothing elsewhere.
  static std::unique_ptr<X11SelectionServer> ForThisSession(CurrentMarkup current);

  ~X11SelectionServer() override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  bool TransfersInProgress() const { return transfers_->InProgress(); }

 signals:
  // Another program has taken the clipboard (or it was emptied).
  void Taken();
  // A reader has been answered with the markup, or part of it.
  void Served();
  // No transfer is in progress any more.
  void TransfersEnded();

 private:
  X11SelectionServer(xcb_connection_t* connection, std::uint8_t owner_event,
                     std::unique_ptr<X11IncrTransfers> transfers, CurrentMarkup current);

  struct Answer;

  void OwnerChanged(const xcb_generic_event_t& event);
  void AnswerClipboard(const xcb_selection_request_event_t& request, const MarkupMimeData& markup);
  bool AnswerPrimary(const xcb_selection_request_event_t& request);
  void ServeMultiple(const xcb_selection_request_event_t& request, const MarkupMimeData& markup);
  // Writes one target of the markup into the requestor's property, or
  // starts sending it in pieces; nothing when it is not to be written.
  std::optional<Answer> Write(const MarkupMimeData& markup, xcb_atom_t target,
                              xcb_window_t requestor, xcb_atom_t property);
  // Whether what Write sent reached the property.
  bool Arrived(const Answer& answer);
  // The targets offered for these formats, in the order Qt lists them.
  std::vector<xcb_atom_t> Targets(const QStringList& formats);
  // The encoding a data target carries, or nothing.
  std::optional<Encoding> TargetEncoding(xcb_atom_t target);
  // The property type a data target's answer carries.
  xcb_atom_t TargetType(xcb_atom_t target);
  // Whether the requestor asks on behalf of Wayland programs: the Wayland
  // compositor's bridge. Its STRING and TEXT carry UTF-8.
  bool AsksForWaylandPrograms(xcb_window_t requestor);
  xcb_atom_t Atom(const QString& name);
  QString AtomName(xcb_atom_t atom);

  xcb_connection_t* connection_;
  std::uint8_t owner_event_;  // XFixes' selection notify
  xcb_window_t watcher_;      // a window of ours that hears of owner changes
  CurrentMarkup current_;
  // The server's time at which the clipboard became ours, while it is.
  std::optional<xcb_timestamp_t> owned_since_;
  std::unique_ptr<X11IncrTransfers> transfers_;
  QHash<QString, xcb_atom_t> atoms_;
  QHash<xcb_atom_t, QString> names_;
};

}  // namespace velunari
