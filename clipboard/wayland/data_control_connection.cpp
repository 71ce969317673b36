/*
 * Puts the markup on a Wayland seat's clipboard and answers its readers. Opening binds the
 * compositor's globals and gets a data device; Set then creates a source, makes it the selection
 * and waits for the compositor. Later events arrive through a socket notifier: a paste request
 * starts a pipe transfer of the current markup, while a cancelled source, a finished device or a
 * broken connection ends in LoseSource.
 */
#include "data_control_connection.h"

#include <unistd.h>
#include <wayland-client.h>

#include <QByteArray>
#include <cstring>
#include <vector>

#include "clipboard_log.h"
#include "encoded_markup.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace velunari {
namespace {

// Version 1 has all the clipboard needs; 2 adds the primary selection.
constexpr unsigned kDataControlVersion = 1;
constexpr unsigned kSeatVersion = 1;

void Ignore(void*, wl_registry*, unsigned) {}
void IgnoreOffer(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}

}  // namespace

// Without data control manager_ stays null, and returning then destroys the connection, which
// closes the display. Without a seat there is still a connection, but its Set returns false.
std::unique_ptr<DataControlConnection> DataControlConnection::Open() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  std::unique_ptr<DataControlConnection> connection(new DataControlConnection(display));
  if (connection->manager_ == nullptr) return nullptr;
  return connection;
}

DataControlConnection::DataControlConnection(wl_display* display) : display_(display) {
  // Static because libwayland keeps only the pointer to a listener, here and for the device and
  // source below.
  static const wl_registry_listener registry_listener{&Global, &Ignore};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &registry_listener, this);
  // Global runs within this wait, so both pointers are settled before they are tested.
  wl_display_roundtrip(display_);
  if (manager_ == nullptr || seat_ == nullptr) return;

  static const zwlr_data_control_device_v1_listener device_listener{&IgnoreOffer, &Selection,
                                                                    &Finished, &IgnoreOffer};
  device_ = zwlr_data_control_manager_v1_get_data_device(manager_, seat_);
  zwlr_data_control_device_v1_add_listener(device_, &device_listener, this);
  // The seat's selection as it is comes first.
  wl_display_roundtrip(display_);
  events_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
  connect(events_.get(), &QSocketNotifier::activated, this, &DataControlConnection::ReadEvents);
  connect(&transfers_, &PipeTransfers::AllEnded, this, &DataControlConnection::TransfersEnded);
}

DataControlConnection::~DataControlConnection() {
  events_.reset();
  // Objects made through the connection go before it, since their destroy calls still use the
  // display.
  if (source_ != nullptr) zwlr_data_control_source_v1_destroy(source_);
  if (device_ != nullptr) zwlr_data_control_device_v1_destroy(device_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (manager_ != nullptr) zwlr_data_control_manager_v1_destroy(manager_);
  wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

bool DataControlConnection::Set(std::shared_ptr<const EncodedMarkup> markup) {
  if (device_ == nullptr) return false;
  // Made before the source: should there be no memory for them, the
  // clipboard stays as it was.
  std::vector<QByteArray> mime_types;
  for (const TextFormat& format : TextFormats()) mime_types.push_back(format.mime_type.toUtf8());

  static const zwlr_data_control_source_v1_listener source_listener{&Send, &Cancelled};
  zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(manager_);
  zwlr_data_control_source_v1_add_listener(source, &source_listener, this);
  for (const QByteArray& mime_type : mime_types) {
    zwlr_data_control_source_v1_offer(source, mime_type.constData());
  }
  zwlr_data_control_device_v1_set_selection(device_, source);
  // Replaced: the compositor cancels it, and its readers keep their share.
  if (source_ != nullptr) zwlr_data_control_source_v1_destroy(source_);
  // Both members are in place before the wait below, in which Send may already ask for the new
  // markup.
  SetSource(source);
  markup_ = std::move(markup);

  // The compositor announces the selection it has taken to every data
  // device, this one too; one it refused it does not.
  const int selections_before = selections_;
  if (wl_display_roundtrip(display_) < 0) LoseSource();
  // If 3 selections were announced before, one taken makes it 4 and a refusal leaves it at 3.
  // Owns() is needed as well: another program's copy during the same wait also raises the count,
  // but cancels this source.
  const bool taken = Owns() && selections_ > selections_before;
  qCDebug(lcWaylandClipboard) << "the compositor" << (taken ? "took" : "refused")
                              << "the selection";
  return taken;
}

void DataControlConnection::ReadEvents() {
  // Reads only what has come, never waiting for more: the readers' pipes
  // are written in the same loop.
  bool connected = true;
  // Nonzero means events are already queued, which must be dispatched before the socket may be
  // read; zero announces a read that wl_display_read_events completes. After a failed dispatch
  // nothing is announced, so the read is skipped.
  while (connected && wl_display_prepare_read(display_) != 0) {
    connected = wl_display_dispatch_pending(display_) >= 0;
  }
  connected = connected && wl_display_read_events(display_) == 0 &&
              wl_display_dispatch_pending(display_) >= 0;
  if (!connected) {
    // A closed socket stays readable, so the notifier would otherwise fire without end.
    events_->setEnabled(false);
    LoseSource();
    return;
  }
  // Requests the handlers made, such as destroying an offer, wait in a buffer until flushed.
  wl_display_flush(display_);
}

void DataControlConnection::SetSource(zwlr_data_control_source_v1* source) {
  source_ = source;
  owns_ = source_ != nullptr;
}

// Several events can report the same loss; once source_ is null the later ones do nothing, so Lost
// is emitted once per source. SetSource comes before the signal so that a directly connected slot
// finds Owns() false.
void DataControlConnection::LoseSource() {
  if (source_ == nullptr) return;
  zwlr_data_control_source_v1_destroy(source_);
  SetSource(nullptr);
  qCDebug(lcWaylandClipboard) << "the selection is no longer ours";
  emit Lost();
}

void DataControlConnection::Global(void* self, wl_registry* registry, unsigned name,
                                   const char* interface, unsigned version) {
  auto& connection = *static_cast<DataControlConnection*>(self);
  if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0 &&
      connection.manager_ == nullptr && version >= kDataControlVersion) {
    connection.manager_ = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(
        registry, name, &zwlr_data_control_manager_v1_interface, kDataControlVersion));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && connection.seat_ == nullptr) {
    // The first seat: a desktop has one.
    connection.seat_ =
        static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, kSeatVersion));
  }
}

void DataControlConnection::Selection(void* self, zwlr_data_control_device_v1*,
                                      zwlr_data_control_offer_v1* offer) {
  // What the clipboard holds is not read here: only that it changed.
  if (offer == nullptr) return;
  // The offer is the client's to destroy; otherwise each copy made in the session would leave one
  // behind.
  zwlr_data_control_offer_v1_destroy(offer);
  ++static_cast<DataControlConnection*>(self)->selections_;
}

void DataControlConnection::Finished(void* self, zwlr_data_control_device_v1* device) {
  auto& connection = *static_cast<DataControlConnection*>(self);
  zwlr_data_control_device_v1_destroy(device);
  // Makes later Set calls return false and keeps the destructor from destroying the device twice.
  connection.device_ = nullptr;
  connection.LoseSource();
}

// Only the source the selection was last set to is told: the others are
// destroyed.
void DataControlConnection::Send(void* self, zwlr_data_control_source_v1*, const char* mime_type,
                                 int fd) {
  auto& connection = *static_cast<DataControlConnection*>(self);
  const std::optional<Encoding> encoding = EncodingOf(QString::fromUtf8(mime_type));
  qCDebug(lcWaylandClipboard) << "a reader asks for" << mime_type << "on pipe" << fd;
  if (!encoding) {
    ::close(fd);
    return;
  }
  // Start takes over the descriptor and closes it even when it cannot begin, so nothing is closed
  // here.
  connection.transfers_.Start(fd, connection.markup_->Shared(*encoding));
}

void DataControlConnection::Cancelled(void* self, zwlr_data_control_source_v1*) {
  static_cast<DataControlConnection*>(self)->LoseSource();
}

}  // namespace velunari
