#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "common_dialog.h"
#include "go_command.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace velunari {

class Clipboard;
class ColorSwatch;

// The program's only window: the text box, the two colour swatches, the
// heart and picture options and the "ＧＯ" button.
class Form1 : public QWidget {
  Q_OBJECT

 public:
  static inline const QString kNoLinkSeparatorMessage = QStringLiteral(
      "リンクの区切り「/m」が見つかりません。アドレスの後に「/m」を書き、続けて表示する文字を入力"
      "してください。");
  static inline const QString kClipboardFailedMessage =
      QStringLiteral("クリップボードにコピーできませんでした。もう一度お試しください。");
  static inline const QString kOutOfMemoryMessage =
      QStringLiteral("メモリー不足のため、コピーできませんでした。");

  explicit Form1(Clipboard& clipboard, QWidget* parent = nullptr);
  ~Form1() override;

 private:
  void CreateControls();
  void WireEvents();

  void Command1_Click();
  // GO itself; throws std::bad_alloc when the text is too large to copy.
  void RunGo();
  GoInputs ReadInputs() const;

  // Shows the preview of what GO would copy when ＧＯ's tooltip is asked for.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Hands text still being composed in an input method to the text box.
  void CommitComposition();
  // True for the later clicks of a double click on GO (see .cpp).
  bool IsRepeatClickAfterGo();
  void Picture1_Click();
  void Picture2_Click();
  void Text1_Change();

  // Shows the picture option while the text is a picture address, and
  // unticks and hides it when an address ends otherwise.
  void UpdatePictureOption();

  // Keeps the text box's cursor still while the text is long (see .cpp).
  void UpdateCursorBlink();

  void Warn(const QString& message);

  Clipboard& clipboard_;
  QLineEdit* Text1 = nullptr;
  QCheckBox* Check1 = nullptr;
  ColorSwatch* Picture1 = nullptr;
  ColorSwatch* Picture2 = nullptr;
  QPushButton* Command1 = nullptr;
  QCheckBox* Check2 = nullptr;
  CommonDialog CommonDialog1;
  int cursor_flash_time_ = 0;  // the platform's, restored for short texts
  bool cursor_still_ = false;
  QElapsedTimer since_emptying_go_;  // valid from a GO that emptied the text
  // The inputs ＧＯ's tooltip last showed and the markup it made of them,
  // which GO copies while the inputs are still these.
  struct Previewed {
    GoInputs inputs;
    std::shared_ptr<const MarkupSource> markup;
  };
  std::optional<Previewed> previewed_;
};

}  // namespace velunari
