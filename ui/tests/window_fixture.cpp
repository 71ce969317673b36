#include "window_fixture.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QTimer>

namespace velunari {

WindowFixture::WindowFixture(Clipboard* clipboard)
    : form_(std::make_unique<Form1>(clipboard != nullptr ? *clipboard : qt_clipboard_)) {
  form_->show();
  form_->activateWindow();
  if (!QTest::qWaitForWindowActive(form_.get())) qWarning("Form1 did not become active");
}

QLineEdit* WindowFixture::Text1() const { return form_->findChild<QLineEdit*>("Text1"); }
QCheckBox* WindowFixture::Check1() const { return form_->findChild<QCheckBox*>("Check1"); }
QCheckBox* WindowFixture::Check2() const { return form_->findChild<QCheckBox*>("Check2"); }
ColorSwatch* WindowFixture::Picture1() const { return form_->findChild<ColorSwatch*>("Picture1"); }
ColorSwatch* WindowFixture::Picture2() const { return form_->findChild<ColorSwatch*>("Picture2"); }
QPushButton* WindowFixture::Command1() const { return form_->findChild<QPushButton*>("Command1"); }

// ASCII goes in as key presses; everything else as an input method commits
// it, which is how Japanese reaches the text box from an IME.
void WindowFixture::Type(const QString& text) {
  for (const QChar unit : text) {
    if (unit.unicode() < 0x80) {
      QTest::keyClick(Text1(), unit.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(unit));
      QCoreApplication::sendEvent(Text1(), &commit);
    }
  }
}

void WindowFixture::Click(QWidget* control) {
  QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

void SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void AnswerNextModal(std::function<void(QWidget*)> answer) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(10);
  // Gives up after five seconds, so a modal that never came cannot be
  // answered in a later test.
  QObject::connect(poll, &QTimer::timeout, poll,
                   [poll, answer = std::move(answer), ticks = 0]() mutable {
                     QWidget* modal = QApplication::activeModalWidget();
                     if (modal == nullptr && ++ticks < 500) return;
                     poll->stop();
                     poll->deleteLater();
                     if (modal != nullptr) answer(modal);
                   });
  poll->start();
}

ModalsOpened::ModalsOpened() { qApp->installEventFilter(this); }

ModalsOpened::~ModalsOpened() { qApp->removeEventFilter(this); }

bool ModalsOpened::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  auto* window = static_cast<QWidget*>(watched);
  if (!window->isWindow() || !window->isModal()) return false;
  names_ << QString::fromLatin1(window->metaObject()->className());
  // Closed once it has begun its own event loop, which then returns.
  QTimer::singleShot(0, window, &QWidget::close);
  return false;
}

}  // namespace velunari
