#include "form1.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QInputMethod>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleHints>
#include <QToolTip>
#include <limits>
#include <new>

#include "choose_swatch_color.h"
#include "color_swatch.h"
#include "fonts.h"
#include "form1_layout.h"
#include "go_command.h"
#include "go_preview_tooltip.h"
#include "qt_text.h"

namespace velunari {
namespace {

// Qt repaints the whole line of the text box at each blink of its cursor,
// at about a microsecond a character: with a pasted text of a million
// characters the window would spend all its time blinking and answer clicks
// a second late. Past this length the cursor stays still.
constexpr qsizetype kStillCursorLength = 20000;

// Places are given left to right; laid out right to left (Qt's -reverse),
// the window is their mirror image, as a layout would make it.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QString& accessible_name, QRect geometry) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setAccessibleName(accessible_name);
  widget->setGeometry(QStyle::visualRect(widget->layoutDirection(),
                                         QRect(QPoint(), layout::kClientArea), geometry));
  return widget;
}

}  // namespace

Form1::Form1(Clipboard& clipboard, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      clipboard_(clipboard) {
  setObjectName(QStringLiteral("Form1"));
  cursor_flash_time_ = QGuiApplication::styleHints()->cursorFlashTime();
  setWindowTitle(QStringLiteral("Velunari"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/velunari.png")));
  setFixedSize(layout::kClientArea);
  CreateControls();
  WireEvents();
}

// The cursor's flash time is the application's: leave it as it was found.
Form1::~Form1() {
  if (cursor_still_) QGuiApplication::styleHints()->setCursorFlashTime(cursor_flash_time_);
}

void Form1::CreateControls() {
  Text1 = Place(new QLineEdit(this), "Text1", QStringLiteral("テキスト"), layout::kText1);
  Text1->setFont(GothicFont());
  Text1->setToolTip(QStringLiteral(
      "グラデーションをかける文字列を入力します。\n"
      "リンクは「アドレス/m表示する文字」、画像は jpg か gif で終わるアドレスを入力します。"));
  Text1->setMaxLength(std::numeric_limits<int>::max());

  const HeartCaption heart = MakeHeartCaption();
  Check1 =
      Place(new QCheckBox(heart.text, this), "Check1", QStringLiteral("ハート"), layout::kCheck1);
  Check1->setFont(heart.font);
  Check1->setToolTip(QStringLiteral("文字列の最後に、最後の文字と同じ色のハートを付けます"));

  Picture1 = Place(new ColorSwatch(this), "Picture1", QStringLiteral("開始色"), layout::kPicture1);
  Picture2 = Place(new ColorSwatch(this), "Picture2", QStringLiteral("終了色"), layout::kPicture2);

  Command1 = Place(new QPushButton(QStringLiteral("ＧＯ"), this), "Command1",
                   QStringLiteral("ＧＯ"), layout::kCommand1);
  // A press does not take the focus from the text box; every click hands it
  // to the button after GO has run (see Command1_Click). Taking it at the
  // press would first repaint the text box with all its text, which for a
  // pasted text of a million characters takes Qt about a second. Enter in
  // the text box does not press the button: a plain window has no default
  // button.
  Command1->setFocusPolicy(Qt::TabFocus);

  Check2 = Place(new QCheckBox(QStringLiteral("画像表示"), this), "Check2",
                 QStringLiteral("画像表示"), layout::kCheck2);
  Check2->setFont(ProportionalGothicFont());
  Check2->setToolTip(QStringLiteral("アドレスを画像（IMG タグ）にします"));
  Check2->hide();

  setTabOrder(Text1, Check1);
  setTabOrder(Check1, Picture1);
  setTabOrder(Picture1, Picture2);
  setTabOrder(Picture2, Command1);
  setTabOrder(Command1, Check2);
  Text1->setFocus();
}

// Clicks on the window's own background are not handled: they do nothing.
void Form1::WireEvents() {
  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  Command1->installEventFilter(this);
  connect(Picture1, &ColorSwatch::clicked, this, &Form1::Picture1_Click);
  connect(Picture2, &ColorSwatch::clicked, this, &Form1::Picture2_Click);
  // textChanged, not textEdited: the program's own emptying counts too.
  connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
}

void Form1::Command1_Click() {
  CommitComposition();
  if (IsRepeatClickAfterGo()) return;
  // No exception may leave a Qt slot. A text too large for the memory left
  // stays in the box, and the clipboard keeps what it had.
  try {
    RunGo();
  } catch (const std::bad_alloc&) {
    Warn(kOutOfMemoryMessage);
  }
}

GoInputs Form1::ReadInputs() const {
  return {
      .text = std::u16string(Utf16View(Text1->text())),
      .start_color = Picture1->color(),
      .end_color = Picture2->color(),
      .heart_ticked = Check1->isChecked(),
      .picture_ticked = Check2->isChecked(),
  };
}

void Form1::RunGo() {
  const GoInputs inputs = ReadInputs();
  std::shared_ptr<const MarkupSource> previewed;
  if (previewed_ && previewed_->inputs == inputs) previewed = std::move(previewed_->markup);
  previewed_.reset();
  const GoOutcome outcome = RunGoCommand(inputs, clipboard_, std::move(previewed));
  const GoResets& resets = outcome.resets;
  // setText rather than clear(): clear() records every removed character for
  // undo, which costs noticeably on long texts. Either runs Text1_Change
  // before the ticks change.
  if (resets.empty_text) Text1->setText(QString());
  if (resets.untick_heart) Check1->setChecked(false);
  if (resets.untick_picture) Check2->setChecked(false);
  if (resets.hide_picture) Check2->hide();
  if (resets.empty_text) since_emptying_go_.start();
  Command1->setFocus(Qt::MouseFocusReason);

  if (outcome.status == GoStatus::NoLinkSeparator) Warn(kNoLinkSeparatorMessage);
  if (outcome.status == GoStatus::ClipboardRefused) Warn(kClipboardFailedMessage);
  if (outcome.status == GoStatus::OutOfMemory) Warn(kOutOfMemoryMessage);
}

// The button does not take the focus at the press (see CreateControls), so
// an input method still holds whatever the user has not confirmed yet: kana
// being typed, or a conversion not yet accepted. What the box shows is what
// the user means to copy. commit() hands the pending text over under IBus;
// fcitx5's Qt module does so on reset(), which also ends the composition
// so that nothing is left drawn in the emptied box.
void Form1::CommitComposition() {
  if (QGuiApplication::focusObject() != Text1) return;
  QInputMethod* input_method = QGuiApplication::inputMethod();
  input_method->commit();
  input_method->reset();
}

// A double click on GO would otherwise run GO a second time on the box the
// first click has just emptied, and replace the markup with nothing. Clicks
// that follow a GO which emptied the box within the double-click interval
// (each extending it, so that a burst of clicks queued during a long GO
// counts as one) are taken as part of that press. A deliberate GO on an
// empty box, later, still runs.
bool Form1::IsRepeatClickAfterGo() {
  if (!since_emptying_go_.isValid()) return false;
  const bool repeat =
      Text1->text().isEmpty() &&
      since_emptying_go_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
  if (repeat) {
    since_emptying_go_.start();
  } else {
    since_emptying_go_.invalidate();
  }
  return repeat;
}

// The preview is made when the tooltip is asked for, never on each key. Its
// markup is kept for GO, which a hand rests on ＧＯ before: a long
// gradient's characters are then found once.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Command1 || event->type() != QEvent::ToolTip) {
    return QWidget::eventFilter(watched, event);
  }
  previewed_.reset();
  try {
    GoInputs inputs = ReadInputs();
    GoPreview preview = PreviewForToolTip(inputs);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                       GoPreviewToolTip(preview, kNoLinkSeparatorMessage), Command1);
    previewed_ = Previewed{std::move(inputs), std::move(preview.markup)};
  } catch (const std::bad_alloc&) {
    previewed_.reset();
    QToolTip::hideText();  // no preview of a text too large for the memory left
  }
  return true;
}

void Form1::Picture1_Click() { ChooseSwatchColor(CommonDialog1, *Picture1, this); }

void Form1::Picture2_Click() { ChooseSwatchColor(CommonDialog1, *Picture2, this); }

void Form1::Text1_Change() {
  // Whatever was previewed is no longer the text; its markup can go.
  previewed_.reset();
  UpdatePictureOption();
  UpdateCursorBlink();
}

void Form1::UpdateCursorBlink() {
  const bool still = Text1->text().size() > kStillCursorLength;
  if (still == cursor_still_) return;
  cursor_still_ = still;
  QGuiApplication::styleHints()->setCursorFlashTime(still ? 0 : cursor_flash_time_);
}

void Form1::UpdatePictureOption() {
  const QString text = Text1->text();
  const std::u16string_view units = Utf16View(text);
  if (!IsAddressText(units)) return;
  if (IsPictureAddress(units)) {
    Check2->show();
  } else {
    Check2->setChecked(false);
    Check2->hide();
  }
}

void Form1::Warn(const QString& message) {
  QMessageBox::warning(this, QStringLiteral("Velunari"), message);
}

}  // namespace velunari
