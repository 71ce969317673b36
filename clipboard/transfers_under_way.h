#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "shared_encoding.h"

namespace velunari {

// What every way of sending the markup to readers keeps alike (X11's
// transfers in pieces, Wayland's pipes): the transfers under way by their
// key, each with its share of the markup, how far it has come and since
// when it has come no further; the check that drops a reader that has
// taken nothing for SharedEncoding::kStalledReaderMs; and the word when the
// last transfer has ended. What a transfer needs beside that is its Extra.
template <typename Key, typename Extra>
class TransfersUnderWay {
 public:
  struct Transfer {
    std::shared_ptr<SharedEncoding> markup;
    std::size_t sent = 0;
    QElapsedTimer since_progress;
    Extra extra{};
  };
  using Map = std::map<Key, Transfer>;

  // drop: ends a stalled transfer as its kind must (closes its pipe, say),
  // then calls End. all_ended: told when the last transfer has ended.
  TransfersUnderWay(std::function<void(const Key&)> drop, std::function<void()> all_ended)
      : drop_(std::move(drop)), all_ended_(std::move(all_ended)) {
    // Only while something is being sent: a waiting program sleeps.
    stall_check_.setInterval(1000);
    QObject::connect(&stall_check_, &QTimer::timeout, [this] { DropStalled(); });
  }

  // A transfer of the markup to the key, in place of one there was.
  Transfer& Start(const Key& key, std::shared_ptr<SharedEncoding> markup) {
    Transfer& transfer = transfers_[key];
    transfer = Transfer{};
    transfer.markup = std::move(markup);
    transfer.since_progress.start();
    in_progress_ = true;
    stall_check_.start();
    return transfer;
  }
  static void Progressed(Transfer& transfer, std::size_t bytes) {
    transfer.sent += bytes;
    transfer.since_progress.restart();
  }
  // Forgets the transfer; the caller has ended it.
  void End(typename Map::iterator at) {
    transfers_.erase(at);
    if (!transfers_.empty()) return;
    in_progress_ = false;
    stall_check_.stop();
    all_ended_();
  }

  Map& all() { return transfers_; }
  const Map& all() const { return transfers_; }
  // Safe to ask from any thread; the rest is for the thread this lives on.
  bool InProgress() const { return in_progress_; }

 private:
  void DropStalled() {
    for (auto at = transfers_.begin(); at != transfers_.end();) {
      const Key key = at->first;
      const bool stalled = at->second.since_progress.hasExpired(SharedEncoding::kStalledReaderMs);
      ++at;
      if (stalled) drop_(key);
    }
  }

  std::function<void(const Key&)> drop_;
  std::function<void()> all_ended_;
  Map transfers_;
  std::atomic<bool> in_progress_ = false;
  QTimer stall_check_;
};

}  // namespace velunari
