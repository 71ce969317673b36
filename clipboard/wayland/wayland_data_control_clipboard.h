#pragma once

#include <QSocketNotifier>
#include <memory>

#include "pipe_transfers.h"
#include "served_clipboard.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_manager_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace velunari {

class EncodedMarkup;

// The clipboard on Wayland through wlroots' data control protocol, which
// lets a program with no window set a seat's clipboard: sway and kwin offer
// it, mutter does not. A connection to the compositor of its own, beside
// Qt's, its events read in Qt's event loop. The markup is offered in the
// formats of TextFormats, as the window offers it, each encoding written
// once and shared by every reader (EncodedMarkup); each reader's pipe is
// written without blocking (PipeTransfers).
class WaylandDataControlClipboard final : public ServedClipboard {
 public:
  // Where the compositor offers data control; nothing elsewhere.
  static std::unique_ptr<WaylandDataControlClipboard> ForThisSession();

  ~WaylandDataControlClipboard() override;

  // False when the compositor has no seat, or did not make the markup the
  // seat's clipboard.
  bool ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) override;

  bool Owns() const override { return source_ != nullptr; }
  bool TransfersInProgress() const override { return transfers_.InProgress(); }
  // Wayland hands nothing to a clipboard manager.
  std::unique_ptr<ClipboardManagerHandOver> HandOverToManager() override;

 private:
  explicit WaylandDataControlClipboard(wl_display* display);

  // What the compositor has sent, read when its connection has something.
  void ReadEvents();
  // The selection is no longer ours: another program copied, the seat went,
  // or the compositor did.
  void Lost();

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
  std::shared_ptr<const EncodedMarkup> markup_;
  // How many selections the compositor has announced.
  int selections_ = 0;
  std::unique_ptr<QSocketNotifier> events_;
  PipeTransfers transfers_;
};

}  // namespace velunari
