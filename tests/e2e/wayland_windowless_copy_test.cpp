#include <QTest>

#include "how_it_ended.h"
#include "initial_gradient.h"
#include "processes.h"
#include "stalled_wayland_reader.h"
#include "wait_until.h"
#include "wayland_session.h"

namespace velunari::e2e {
namespace {

// Which desktop this test binary runs on (one binary for each that offers
// data control).
constexpr Compositor kCompositor = VELUNARI_COMPOSITOR;

// A text of kana, each three bytes of UTF-8.
QString Kana(qsizetype characters) {
  QString text;
  text.reserve(characters);
  for (qsizetype i = 0; i < characters; ++i) text += QChar(static_cast<char16_t>(u'ぁ' + i % 80));
  return text;
}

}  // namespace

// velunari --copy where the compositor lets a program with no window set the
// clipboard (sway, kwin): the process serving it sends each reader the
// markup without waiting on the others.
class WaylandWindowlessCopyTest : public QObject {
  Q_OBJECT

 private slots:
  // A reader that stops reading holds up no other: the next gets the whole
  // markup (2.4 MB) at once. It is dropped once it has taken nothing for a
  // few seconds, so that another program's copy still ends the process.
  void AReaderThatStopsReadingHoldsUpNoOther() {
    WaylandSession wayland(kCompositor);
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    // Two arguments nearly as long as one may be (128 KiB); the test's own
    // number makes the command line its own.
    const QString text = Kana(40000);
    const QStringList arguments{QStringLiteral("--copy"), text,
                                text + QString::number(QCoreApplication::applicationPid())};
    const QStringList command = QStringList{QStringLiteral(VELUNARI_BINARY)} + arguments;
    std::unique_ptr<QProcess> copy = wayland.Launch(command.first(), arguments);
    QVERIFY(copy->waitForFinished(10000));
    QVERIFY2(HowItEnded(*copy) == QStringLiteral("status 0"),
             qPrintable(HowItEnded(*copy) + u' ' + copy->readAllStandardError()));

    auto stalled = std::make_unique<StalledWaylandReader>(wayland, QStringLiteral("text/plain"));
    const bool filled = stalled->WaitUntilStalled(10000);

    const QByteArray pasted = filled ? wayland.Paste(QStringLiteral("text/plain")) : QByteArray();
    const QByteArray markup = Gradient(arguments.mid(1).join(u' '));
    wayland.Copy(QStringLiteral("something else"));
    // The stalled reader is dropped after five seconds.
    const bool ended = WaitUntil([&] { return ProcessesRunning(command).isEmpty(); }, 15000);
    EndProcessesRunning(command);
    stalled.reset();
    QVERIFY2(filled, "the first reader did not start reading");
    QVERIFY2(pasted.size() == markup.size(),
             qPrintable(QStringLiteral("the second reader got %1 bytes of %2")
                            .arg(pasted.size())
                            .arg(markup.size())));
    QVERIFY(pasted == markup);
    QVERIFY2(ended, "another program's copy did not end the process serving the markup");
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::WaylandWindowlessCopyTest)
#include "wayland_windowless_copy_test.moc"
