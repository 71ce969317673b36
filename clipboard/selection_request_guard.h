#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;
struct xcb_selection_request_event_t;

namespace velunari {

class MarkupMimeData;

// Answers, before Qt's X11 code does, the selection requests Qt would answer
// wrongly or dangerously, and leaves the rest to Qt:
//  - MULTIPLE (a list of target and property pairs in one request): Qt
//    6.4 reads past its buffer when the list has an odd length, and reads
//    the list a second time after any check, so a client that changes it in
//    between still gets there. So the guard serves MULTIPLE itself, for the
//    clipboard, from the list as it read it once; it refuses it for the
//    primary selection, which no reader asks that way.
//  - a target that is not offered: Qt says it sent it and sends nothing, as
//    if the text were empty. Refused, as GTK owners do.
//  - a form of the markup that cannot be written (no memory left for a
//    very long markup): it would end the program inside Qt. Refused, for
//    that reader; a later one may try again.
class SelectionRequestGuard : public QAbstractNativeEventFilter {
 public:
  // The clipboard's markup while it is this program's, or nothing.
  using CurrentMarkup = std::function<const MarkupMimeData*()>;

  // Installed on X11; nothing elsewhere, where there are no such requests.
  static std::unique_ptr<SelectionRequestGuard> ForThisPlatform(CurrentMarkup current);

  ~SelectionRequestGuard() override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  SelectionRequestGuard(xcb_connection_t* connection, CurrentMarkup current);

  // True when the request has been answered here.
  bool AnswerClipboard(const xcb_selection_request_event_t& request, const MarkupMimeData& markup);
  bool AnswerPrimary(const xcb_selection_request_event_t& request);
  void ServeMultiple(const xcb_selection_request_event_t& request, const MarkupMimeData& markup);
  // Writes one target of the markup, among the offered ones, into the
  // requestor's property; false when it cannot.
  bool Convert(const MarkupMimeData& markup, const std::vector<unsigned>& offered, unsigned target,
               unsigned requestor, unsigned property);
  // The targets offered for these formats, in the order Qt lists them.
  std::vector<unsigned> Targets(const QStringList& formats);
  // The format whose bytes a target carries ("text/plain" for the plain text
  // targets); empty for targets that are not data.
  QString DataFormat(unsigned target);
  unsigned Atom(const QString& name);

  xcb_connection_t* connection_;
  CurrentMarkup current_;
  QHash<QString, unsigned> atoms_;
  QHash<unsigned, QString> names_;
};

}  // namespace velunari
