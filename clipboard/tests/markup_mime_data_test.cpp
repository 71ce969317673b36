#include "markup_mime_data.h"

#include <QTest>
#include <new>
#include <stdexcept>

#include "plain_markup.h"

namespace velunari {
namespace {

constexpr char16_t kMarkup[] = u"<FONT COLOR=#0F0000>字</FONT>";

enum class Failure { NoMemoryToMeasure, NoMemoryToWrite, NoConverter };

// A markup source that fails in one encoding as a real one can: no memory
// to measure or to write it (a very long markup), or no code page 932
// converter; until Recover, as when memory has been freed.
class FailingMarkup : public MarkupSource {
 public:
  FailingMarkup(Encoding failing, Failure failure) : failing_(failing), failure_(failure) {}

  void Recover() { recovered_ = true; }

  std::size_t Size(Encoding encoding) const override {
    if (failure_ != Failure::NoMemoryToWrite) FailIn(encoding);
    return plain_.Size(encoding);
  }
  void Write(Encoding encoding, char* out) const override {
    if (failure_ == Failure::NoMemoryToWrite) FailIn(encoding);
    plain_.Write(encoding, out);
  }

 private:
  void FailIn(Encoding encoding) const {
    if (encoding != failing_ || recovered_) return;
    if (failure_ == Failure::NoConverter) throw std::runtime_error("no converter");
    throw std::bad_alloc();
  }

  PlainMarkup plain_{kMarkup};
  Encoding failing_;
  Failure failure_;
  bool recovered_ = false;
};

std::shared_ptr<const EncodedMarkup> Encoded(std::shared_ptr<const MarkupSource> markup) {
  return std::make_shared<const EncodedMarkup>(std::move(markup));
}

// What a reader is given in each format: the text as a string, then the
// bytes of each format offered.
QStringList Read(const QMimeData& data) {
  QStringList read{data.text()};
  for (const QString& format : data.formats()) {
    read << QString::fromLatin1(data.data(format).toHex(' '));
  }
  return read;
}

}  // namespace

// The markup's data when its source cannot write an encoding: nothing of
// it escapes into Qt's platform code, which is what asks, and the reader of
// that encoding gets nothing (which the platform refuses) while every other
// encoding is given whole; once the source can, the encoding is written for
// the next reader.
class MarkupMimeDataTest : public QObject {
  Q_OBJECT

 private slots:
  void FailingEncodingIsGivenAsNothing_data() {
    QTest::addColumn<Encoding>("failing");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QStringList>("while_failing");

    const QString text = QString::fromUtf16(kMarkup);
    const QString utf8 = QString::fromLatin1(QString::fromUtf16(kMarkup).toUtf8().toHex(' '));
    const QString shift_jis = QStringLiteral(
        "3c 46 4f 4e 54 20 43 4f 4c 4f 52 3d 23 30 46 30 30 30 30 3e 8e 9a 3c 2f 46 "
        "4f 4e 54 3e");
    QTest::newRow("UTF-8, no memory to measure")
        << Encoding::Utf8 << Failure::NoMemoryToMeasure
        << QStringList{text, QString(), QString(), shift_jis};
    QTest::newRow("UTF-8, no memory to write")
        << Encoding::Utf8 << Failure::NoMemoryToWrite
        << QStringList{text, QString(), QString(), shift_jis};
    QTest::newRow("Shift_JIS, no converter")
        << Encoding::ShiftJis << Failure::NoConverter << QStringList{text, utf8, utf8, QString()};
    QTest::newRow("UTF-16, no memory to write") << Encoding::Utf16 << Failure::NoMemoryToWrite
                                                << QStringList{QString(), utf8, utf8, shift_jis};
  }

  void FailingEncodingIsGivenAsNothing() {
    QFETCH(Encoding, failing);
    QFETCH(Failure, failure);
    QFETCH(QStringList, while_failing);
    const QStringList whole = Read(MarkupMimeData(Encoded(std::make_shared<PlainMarkup>(kMarkup))));

    const auto markup = std::make_shared<FailingMarkup>(failing, failure);
    const MarkupMimeData data(Encoded(markup));
    QCOMPARE(data.formats(),
             (QStringList{QStringLiteral("text/plain"), QStringLiteral("text/plain;charset=utf-8"),
                          QStringLiteral("text/plain;charset=Shift_JIS")}));
    QCOMPARE(Read(data), while_failing);
    QCOMPARE(Read(data), while_failing);
    markup->Recover();
    QCOMPARE(Read(data), whole);
  }

  // The largest encoding, which says whether a clipboard manager can be
  // handed the markup, is measured whatever the converter.
  void LargestEncodingWithoutAConverter() {
    const EncodedMarkup encoded(
        std::make_shared<FailingMarkup>(Encoding::ShiftJis, Failure::NoConverter));
    QCOMPARE(encoded.LargestBytes(), std::size_t{30});  // the UTF-8, 字 in three bytes
  }
};

}  // namespace velunari

QTEST_GUILESS_MAIN(velunari::MarkupMimeDataTest)
#include "markup_mime_data_test.moc"
