/*
 * Drives the end of the program through one state variable, moved on by the two public calls and
 * the clipboard's signals. A window close tries a hand-over, then waits for another owner, then
 * for running transfers; an end request tries only the hand-over. End leaves the event loop, so a
 * loop must already be running.
 */
#include "clipboard_lifetime.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include "served_clipboard.h"

namespace velunari {

ClipboardLifetime::ClipboardLifetime(ServedClipboard& clipboard) : clipboard_(clipboard) {
  connect(&clipboard_, &ServedClipboard::Changed, this, &ClipboardLifetime::ClipboardChanged);
  connect(&clipboard_, &ServedClipboard::TransfersEnded, this, [this] {
    // While Waiting, the markup is still ours to serve, so the last reader finishing then must not
    // end the program.
    if (state_ == State::Finishing) End();
  });
}

ClipboardLifetime::~ClipboardLifetime() = default;

void ClipboardLifetime::WindowClosed() {
  if (state_ != State::Running) return;
  window_closed_ = true;
  if (!clipboard_.Owns() || clipboard_.KeepsCopyAfterExit()) {
    FinishTransfers();
    return;
  }
  if (!HandOver(&ClipboardLifetime::AfterCloseHandOver)) Wait();
}

void ClipboardLifetime::EndRequested() {
  if (state_ == State::Ending) return;
  if (state_ == State::HandingOver) {
    end_requested_ = true;
    return;
  }
  if (!clipboard_.Owns() || !HandOver(&ClipboardLifetime::AfterEndHandOver)) End();
}

bool ClipboardLifetime::HandOver(void (ClipboardLifetime::*after)(bool kept)) {
  hand_over_ = clipboard_.HandOverToManager();
  if (hand_over_ == nullptr) return false;
  state_ = State::HandingOver;
  // Connected only once the hand-over exists: a Finished emitted inside HandOverToManager would go
  // unheard and leave the state at HandingOver.
  connect(hand_over_.get(), &ClipboardManagerHandOver::Finished, this, after);
  return true;
}

void ClipboardLifetime::AfterCloseHandOver(bool kept) {
  hand_over_.reset();
  state_ = State::Running;
  if (end_requested_) {
    End();
  } else if (kept) {
    FinishTransfers();
  } else {
    Wait();
  }
}

void ClipboardLifetime::AfterEndHandOver(bool) {
  hand_over_.reset();
  End();
}

void ClipboardLifetime::Wait() {
  state_ = State::Waiting;
  // Someone may have copied in the meantime.
  if (!clipboard_.Owns()) {
    FinishTransfers();
    return;
  }
  GoOnWithoutTheWindow(true);
}

void ClipboardLifetime::ClipboardChanged() {
  // A change during a hand-over is ignored here, which is why Wait checks ownership itself.
  if (state_ == State::Waiting && !clipboard_.Owns()) FinishTransfers();
}

void ClipboardLifetime::FinishTransfers() {
  if (!clipboard_.TransfersInProgress()) {
    End();
    return;
  }
  state_ = State::Finishing;
  if (window_closed_) GoOnWithoutTheWindow(false);
}

void ClipboardLifetime::GoOnWithoutTheWindow(bool markup_stays) {
  // After Wait has emitted true, the later call with false from FinishTransfers stops here.
  if (without_the_window_) return;
  without_the_window_ = true;
  emit ServesWithoutTheWindow(markup_stays);
}

void ClipboardLifetime::End() {
  state_ = State::Ending;
  QCoreApplication::exit(0);
}

bool ClipboardLifetime::QtStillHoldsASelection() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard != nullptr && (clipboard->ownsClipboard() || clipboard->ownsSelection());
}

}  // namespace velunari
