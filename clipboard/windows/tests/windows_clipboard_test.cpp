// The clipboard on Windows as another Windows program reads it, through the
// system's own calls, on Qt's Windows platform (under Wine in the build).
#include "windows_clipboard.h"

#include <windows.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "clipboard_lifetime.h"
#include "color_value.h"
#include "go_command.h"

namespace velunari {
namespace {

// The red byte is the lowest and the blue the highest: 0x0000FF comes out in the markup as
// #FF0000.
constexpr ColorValue kRed = 0x0000FF;
constexpr ColorValue kBlue = 0xFF0000;

// The first character takes red and the last blue, so a text of one character shows #FF0000 alone.
std::shared_ptr<const MarkupSource> MarkupOf(const std::u16string& text, bool heart) {
  return GoMarkup({.text = text,
                   .start_color = kRed,
                   .end_color = kBlue,
                   .heart_ticked = heart,
                   .picture_ticked = false});
}

// A format's memory as a reader takes it, whole; nothing when the
// clipboard lacks the format.
std::optional<QByteArray> Read(UINT format) {
  // A clipboard that cannot be opened reads the same as a missing format.
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<QByteArray> read;
  // The handle stays the clipboard's: it is locked and copied before the clipboard closes, and not
  // freed here.
  if (HANDLE data = GetClipboardData(format)) {
    read = QByteArray(static_cast<const char*>(GlobalLock(data)),
                      static_cast<qsizetype>(GlobalSize(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return read;
}

// CF_TEXT up to its terminating NUL.
QByteArray Text() {
  // A missing format reads as empty text, which equals none of the expected strings, so the
  // comparison fails.
  const QByteArray bytes = Read(CF_TEXT).value_or(QByteArray());
  return bytes.left(bytes.indexOf('\0'));
}

// CF_UNICODETEXT up to its terminating NUL.
QString UnicodeText() {
  const QByteArray bytes = Read(CF_UNICODETEXT).value_or(QByteArray());
  // Two bytes make one UTF-16 unit: six bytes are two units of text and the NUL.
  const QString text(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
  return text.left(text.indexOf(QChar(u'\0')));
}

// Another program's copy: plain text from a window of its own.
void CopyAsAnotherProgram(const char* text) {
  // The copy needs a window: EmptyClipboard makes the window that opened the clipboard its owner,
  // and with none SetClipboardData would fail.
  HWND other = CreateWindowExW(0, L"Message", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  QVERIFY(other != nullptr);
  QVERIFY(OpenClipboard(other));
  EmptyClipboard();
  const std::size_t size = std::strlen(text) + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(memory), text, size);
  GlobalUnlock(memory);
  // Once this succeeds the memory belongs to the system, so it is not freed here.
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
  DestroyWindow(other);
}

}  // namespace

// The tests share the system's one clipboard, so each makes its own copy before it reads.
class WindowsClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void FormatsAreWhatAJapaneseWindowsProgramReads_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("heart");
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QByteArray>("shift_jis");
    QTest::newRow("heart") << QStringLiteral("日本") << true
                           << QStringLiteral(
                                  "<FONT COLOR=#FF0000>日</FONT><FONT COLOR=#0000FF>本"
                                  "</FONT><FONT FACE=\"Symbol\" color=#0000FF>♥</FONT>")
                           << QByteArray(
                                  "<FONT COLOR=#FF0000>\x93\xFA</FONT><FONT COLOR=#0000FF>"
                                  "\x96\x7B</FONT><FONT FACE=\"Symbol\" color=#0000FF>"
                                  "\xA9</FONT>");
    // The emoji is two UTF-16 units but one character: it gets a single FONT tag, and in Shift_JIS
    // one reference for the whole code point.
    QTest::newRow("what code page 932 lacks")
        << QStringLiteral("😀") << false << QStringLiteral("<FONT COLOR=#FF0000>😀</FONT>")
        << QByteArray("<FONT COLOR=#FF0000>&#x1F600;</FONT>");
    QTest::newRow("link") << QStringLiteral("http://example.jp//mホーム") << false
                          << QStringLiteral("<A HREF=\"http://example.jp/\">ホーム</A>")
                          << QByteArray(
                                 "<A HREF=\"http://example.jp/\">\x83\x7A\x81\x5B\x83\x80</A>");
  }

  void FormatsAreWhatAJapaneseWindowsProgramReads() {
    QFETCH(QString, text);
    QFETCH(bool, heart);
    QFETCH(QString, unicode);
    QFETCH(QByteArray, shift_jis);
    const std::unique_ptr<WindowsClipboard> clipboard = WindowsClipboard::ForThisSession();
    QVERIFY(clipboard != nullptr);
    QVERIFY(clipboard->ReplaceMarkup(MarkupOf(text.toStdU16String(), heart)));
    QCOMPARE(UnicodeText(), unicode);
    QCOMPARE(Text(), shift_jis);
    // 0x0411 as a four-byte little-endian number. The length is given because the literal holds
    // zeros.
    QCOMPARE(Read(CF_LOCALE).value_or(QByteArray()), QByteArray("\x11\x04\0\0", 4));
    QVERIFY(clipboard->Owns());
  }

  // Rendered, the markup needs nothing of the program: its window closed,
  // the program ends at once.
  void TheCopyStaysWithoutTheProgram() {
    std::unique_ptr<WindowsClipboard> clipboard = WindowsClipboard::ForThisSession();
    QVERIFY(clipboard->ReplaceMarkup(MarkupOf(u"残る", false)));
    QVERIFY(clipboard->KeepsCopyAfterExit());
    {
      ClipboardLifetime lifetime(*clipboard);
      QEventLoop loop;
      QTimer::singleShot(0, &lifetime, &ClipboardLifetime::WindowClosed);
      // The timeout leaves the loop with 1, so the 0 expected below tells an end brought about by
      // the lifetime from one forced after five seconds.
      QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
      QCOMPARE(loop.exec(), 0);
    }
    // Destroys the owner window, so what is read next can come only from the system.
    clipboard.reset();
    QCOMPARE(UnicodeText(),
             QStringLiteral("<FONT COLOR=#FF0000>残</FONT><FONT COLOR=#0000FF>る</FONT>"));
  }

  void AnotherProgramsCopyEndsTheOwnership() {
    const std::unique_ptr<WindowsClipboard> clipboard = WindowsClipboard::ForThisSession();
    QVERIFY(clipboard->ReplaceMarkup(MarkupOf(u"a", false)));
    QSignalSpy changed(clipboard.get(), &ServedClipboard::Changed);
    CopyAsAnotherProgram("other");
    // Owns() asks the system and is right at once; Changed comes through Qt's event loop and has
    // to be waited for.
    QVERIFY(!clipboard->Owns());
    QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), 5000);
    QCOMPARE(Text(), QByteArray("other"));
  }

  // A program that keeps the clipboard open refuses the copy; what the
  // clipboard held stays as it was.
  void AClipboardHeldOpenRefusesTheCopy() {
    const std::unique_ptr<WindowsClipboard> clipboard = WindowsClipboard::ForThisSession();
    QVERIFY(clipboard->ReplaceMarkup(MarkupOf(u"前", false)));
    std::atomic<bool> held = false;
    std::atomic<bool> release = false;
    // The window is made and destroyed on this thread, since only the thread that created a window
    // can destroy it.
    std::thread holder([&] {
      HWND window = CreateWindowExW(0, L"Message", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
      held = OpenClipboard(window) != FALSE;
      while (held && !release) Sleep(10);
      if (held) CloseClipboard();
      DestroyWindow(window);
    });
    QTRY_VERIFY_WITH_TIMEOUT(held, 5000);
    // Ten tries 20 ms apart fail after about 200 ms, as the holder lets go only afterwards. The
    // result is checked once the thread is joined: a failing QVERIFY returns at once, and
    // destroying a joinable std::thread ends the program.
    const bool copied = clipboard->ReplaceMarkup(MarkupOf(u"後", false));
    release = true;
    holder.join();
    QVERIFY(!copied);
    // The holder opened the clipboard without emptying it, and the refused copy never reached
    // EmptyClipboard.
    QCOMPARE(UnicodeText(), QStringLiteral("<FONT COLOR=#FF0000>前</FONT>"));
  }
};

}  // namespace velunari

// Creates the Qt application first, whose platform name ForThisSession() checks.
QTEST_MAIN(velunari::WindowsClipboardTest)
#include "windows_clipboard_test.moc"
