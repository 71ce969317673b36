#pragma once

#include <QPointer>
#include <memory>

#include "served_clipboard.h"

namespace velunari {

class MarkupMimeData;

// The system clipboard through Qt alone. The markup goes on as plain text
// (UTF-8) and as "text/plain;charset=Shift_JIS" in code page 932 for
// programs that read the legacy Japanese encoding (TextFormats). Each
// encoding is written when a program first asks for it and then kept, so
// that any number of readers share one copy.
class QtClipboard : public ServedClipboard {
  Q_OBJECT

 public:
  QtClipboard();
  ~QtClipboard() override;

  bool ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) override;
  bool Owns() const override;
  // Qt sends each reader its copy at once, whole.
  bool TransfersInProgress() const override { return false; }
  // Qt hands the clipboard to a manager only as its application ends.
  std::unique_ptr<ClipboardManagerHandOver> HandOverToManager() override { return nullptr; }
  bool CopiesOnlyFromAFocusedWindow() const override;

 protected:
  // Puts the markup on Qt's clipboard, replacing every format it held;
  // false when there is no clipboard.
  bool Offer(std::shared_ptr<const MarkupSource> markup);
  // What Offer put there, while Qt has it: Qt deletes it when another
  // program takes the clipboard.
  const MarkupMimeData* offered() const;

 private:
  QPointer<MarkupMimeData> offered_;
};

}  // namespace velunari
