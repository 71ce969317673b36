#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <memory>

#include "pipe_transfers.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_manager_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace velunari {

class EncodedMarkup;

// A connection to the compositor of its own, beside Qt's, through wlroots'
// data control protocol, which lets a program set a seat's clipboard with
// no window. The markup is offered in the formats of TextFormats, each
// encoding written once and shared by every reader (EncodedMarkup); each
// reader's pipe is written without blocking (PipeTransfers). The
// compositor's events are read in the event loop of the thread it was
// opened on, and it is used on that thread alone, but for Owns() and
// TransfersInProgress().
class DataControlConnection final : public QObject {
  Q_OBJECT

 public:
  // Where the compositor offers data control; nothing elsewhere.
  static std::unique_ptr<DataControlConnection> Open();

  ~DataControlConnection() override;

  // Makes the markup the seat's clipboard, and waits until the compositor
  // has answered. False when the compositor has no seat, or did not make
  // the markup the seat's clipboard.
  bool Set(std::shared_ptr<const EncodedMarkup> markup);

  // Whether the selection is still the one last set; from any thread.
  bool Owns() const { return owns_; }
  // From any thread.
  bool TransfersInProgress() const { return transfers_.InProgress(); }

 signals:
  // The selection is no longer ours: another program copied, the seat went,
  // or the compositor did.
  void Lost();
  // The last transfer in progress has ended.
  void TransfersEnded();

 private:
  explicit DataControlConnection(wl_display* display);

  // What the compositor has sent, read when its connection has something.
  void ReadEvents();
  void SetSource(zwlr_data_control_source_v1* source);
  void LoseSource();

  static void Global(void* self, wl_registry* registry, unsigned name, const char* interface,
                     unsigned version);
  static void Selection(void* self, zwlr_data_control_device_v1* device,
                        zwlr_data_control_offer_v1* offer);
  static void Finished(void* self, zwlr_data_control_device_v1* device);
  static void Send(void* self, zwlr_data_control_source_v1* source, const char* mime_type, int fd);
  static void Cancelled(void* self, zwlr_data_control_source_v1* source);

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  zwlr_data_control_manager_v1* manager_ = nullptr;
  wl_seat* seat_ = nullptr;
  zwlr_data_control_device_v1* device_ = nullptr;
  // The source the selection was last set to, until another replaces it.
  zwlr_data_control_source_v1* source_ = nullptr;
  std::atomic<bool> owns_ = false;  // source_ is set
  std::shared_ptr<const EncodedMarkup> markup_;
  // How many selections the compositor has announced.
  int selections_ = 0;
  std::unique_ptr<QSocketNotifier> events_;
  PipeTransfers transfers_;
};

}  // namespace velunari
