#include "clipboard_lifetime.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

#include "qt_clipboard.h"
#include "x11_manager_hand_over.h"

namespace velunari {

ClipboardLifetime::ClipboardLifetime(QtClipboard& clipboard) : clipboard_(clipboard) {
  connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
    if (mode == QClipboard::Clipboard) ClipboardChanged();
  });
}

ClipboardLifetime::~ClipboardLifetime() = default;

void ClipboardLifetime::WindowClosed() {
  if (state_ != State::Running) return;
  if (!clipboard_.Owns()) {
    End();
    return;
  }
  if (!HandOver(&ClipboardLifetime::AfterCloseHandOver)) Wait();
}

void ClipboardLifetime::EndRequested() {
  if (state_ == State::HandingOver || state_ == State::Ending) return;
  if (!clipboard_.Owns() || !HandOver(&ClipboardLifetime::AfterEndHandOver)) End();
}

bool ClipboardLifetime::HandOver(void (ClipboardLifetime::*after)(bool kept)) {
  hand_over_ = X11ManagerHandOver::Start(clipboard_.LargestFormBytes());
  if (hand_over_ == nullptr) return false;
  state_ = State::HandingOver;
  connect(hand_over_.get(), &X11ManagerHandOver::Finished, this, after);
  return true;
}

void ClipboardLifetime::AfterCloseHandOver(bool kept) {
  hand_over_.reset();
  state_ = State::Running;
  if (kept) {
    End();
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
    End();
    return;
  }
  // Said once, so that whoever started the program from a terminal knows why
  // the prompt has not come back.
  std::fputs(kWaitingMessage, stderr);
  std::fflush(stderr);
}

void ClipboardLifetime::ClipboardChanged() {
  if (state_ == State::Waiting && !clipboard_.Owns()) End();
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
