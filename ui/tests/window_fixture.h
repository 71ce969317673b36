#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

#include "clipboard.h"
#include "color_swatch.h"
#include "form1.h"
#include "japanese_ui.h"
#include "qt_clipboard.h"

namespace velunari {

// A shown, active Form1 over the real Qt clipboard (or another one), with
// its controls found by the names they carry.
class WindowFixture {
 public:
  explicit WindowFixture(Clipboard* clipboard = nullptr);

  Form1& form() { return *form_; }
  QLineEdit* Text1() const;
  QCheckBox* Check1() const;
  QCheckBox* Check2() const;
  ColorSwatch* Picture1() const;
  ColorSwatch* Picture2() const;
  QPushButton* Command1() const;

  void Type(const QString& text);
  void Click(QWidget* control);

 private:
  QtClipboard qt_clipboard_;
  std::unique_ptr<Form1> form_;
};

QString ClipboardText();
void SetClipboardText(const QString& text);

// Arranges for the next modal window (a message box or the colour dialog)
// to be handed to answer as soon as it is open; answer must close it.
void AnswerNextModal(std::function<void(QWidget*)> answer);

// While it lives, every modal window that opens (a message box, the colour
// chooser) is recorded by its class name and closed at once: a test that
// expects none fails with what opened, instead of waiting inside it for
// Qt Test's watchdog.
class ModalsOpened : public QObject {
 public:
  ModalsOpened();
  ~ModalsOpened() override;

  const QStringList& names() const { return names_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QStringList names_;
};

}  // namespace velunari

// A Qt Test main with the window's Japanese set-up done first.
#define VELUNARI_UI_TEST_MAIN(TestClass)    \
  int main(int argc, char* argv[]) {        \
    QApplication app(argc, argv);           \
    velunari::PrepareJapaneseUi(app);       \
    TestClass test;                         \
    return QTest::qExec(&test, argc, argv); \
  }
