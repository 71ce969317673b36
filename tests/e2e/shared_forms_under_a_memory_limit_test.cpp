// Readers of the clipboard share one copy of each form, X11's Latin-1
// targets too: under an address-space limit in which a copy for each reader
// ran out of memory (and ended the program), fifty readers that never read
// what they asked for leave it serving.
#include <QTest>

#include "initial_gradient.h"
#include "wait_until.h"
#include "x_session.h"

namespace velunari::e2e {

class SharedFormsUnderAMemoryLimitTest : public QObject {
  Q_OBJECT

 private slots:
  void UnreadLatin1RequestsLeaveItServing_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("STRING") << QStringLiteral("STRING");
    QTest::newRow("TEXT") << QStringLiteral("TEXT");
  }

  void UnreadLatin1RequestsLeaveItServing() {
    QFETCH(QString, target);
    XSession x(false);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    // 345 MiB: room for the program, a 610,000-character text and its forms
    // once each, not for a copy a reader.
    QVERIFY2(x.StartProgram(QStringLiteral("prlimit"),
                            {QStringLiteral("--as=361758720"), QStringLiteral(VELUNARI_BINARY)},
                            QStringLiteral("^Velunari$")),
             qPrintable(x.error()));
    const QString text(610000, u'a');
    const QByteArray markup = Gradient(text);  // ASCII: the same in Latin-1
    x.PasteIntoTextBox(text);
    x.Click(kGoButton);
    QVERIFY(WaitUntil([&] { return x.Clipboard() == markup; }, 20000));

    std::unique_ptr<QProcess> readers =
        x.Launch(QStringLiteral(VELUNARI_CLIPBOARD_PEER), {QStringLiteral("unread"), "50", target});
    QVERIFY(QTest::qWaitFor([&] { return readers->canReadLine(); }, 10000));
    QCOMPARE(readers->readLine(), QByteArray("ready\n"));
    QCOMPARE(x.Clipboard(target), markup);
    QCOMPARE(x.Clipboard(), markup);
    QVERIFY2(x.program()->state() == QProcess::Running,
             qPrintable(QStringLiteral("ended: ") + x.program()->readAllStandardError()));
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::SharedFormsUnderAMemoryLimitTest)
#include "shared_forms_under_a_memory_limit_test.moc"
