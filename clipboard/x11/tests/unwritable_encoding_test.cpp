// The Qt clipboard adapter on a real X server, in this process: an encoding
// of the markup that there is no memory to write is refused to the reader
// that asked for it, and the program goes on serving the rest.
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <new>

#include "own_x_server.h"
#include "plain_markup.h"
#include "x11_clipboard.h"

namespace velunari {
namespace {

constexpr char16_t kMarkup[] = u"<FONT COLOR=#0F0000>字</FONT>";

// Markup whose UTF-8 is, the first time it is asked for, far larger
// than any memory: writing it fails as a very long markup does when memory
// runs out. Later it is its true size.
class UnwritableOnce : public MarkupSource {
 public:
  std::size_t Size(Encoding encoding) const override {
    if (encoding == Encoding::Utf8 && ++utf8_asked_ == 1) return std::size_t{1} << 46;
    return plain_.Size(encoding);
  }
  void Write(Encoding encoding, char* out) const override { plain_.Write(encoding, out); }

 private:
  PlainMarkup plain_{kMarkup};
  mutable int utf8_asked_ = 0;
};

struct Read {
  int status = -1;
  QByteArray bytes;
};

// Another program reads the clipboard while this one's event loop runs.
Read ReadClipboard(const QString& target) {
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                        QStringLiteral("-t"), target, QStringLiteral("-o")});
  if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000)) return {};
  return {xclip.exitCode(), xclip.readAllStandardOutput()};
}

}  // namespace

class UnwritableEncodingTest : public QObject {
  Q_OBJECT

 private slots:
  void ReaderIsRefusedAndTheOtherEncodingsServed() {
    const std::unique_ptr<X11Clipboard> clipboard = X11Clipboard::ForThisSession();
    QVERIFY(clipboard != nullptr);
    QVERIFY(clipboard->ReplaceMarkup(std::make_shared<UnwritableOnce>()));

    // (xclip would fall back to Latin-1 after a refused UTF8_STRING.)
    const Read refused = ReadClipboard(QStringLiteral("text/plain"));
    QVERIFY(refused.status > 0);  // xclip: the target is not available
    QCOMPARE(refused.bytes, QByteArray());

    const Read shift_jis = ReadClipboard(QStringLiteral("text/plain;charset=Shift_JIS"));
    QCOMPARE(shift_jis.status, 0);
    QCOMPARE(shift_jis.bytes, QByteArray("<FONT COLOR=#0F0000>\x8E\x9A</FONT>"));

    // A later reader finds the memory there.
    const Read utf8 = ReadClipboard(QStringLiteral("UTF8_STRING"));
    QCOMPARE(utf8.status, 0);
    QCOMPARE(utf8.bytes, QByteArray("<FONT COLOR=#0F0000>字</FONT>"));
  }
};

}  // namespace velunari

int main(int argc, char* argv[]) {
  return velunari::e2e::WithOwnXServer([&] {
    QGuiApplication app(argc, argv);
    velunari::UnwritableEncodingTest test;
    return QTest::qExec(&test, argc, argv);
  });
}

#include "unwritable_encoding_test.moc"
