#include <QTest>

#include "wayland_session.h"

namespace velunari::e2e {
namespace {

// Tab goes through the heart box and both swatches to ＧＯ; Space presses it.
void PressGo(WaylandSession& wayland) {
  wayland.Keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                QStringLiteral("Tab"), QStringLiteral("space")});
}

}  // namespace

// The program on a Wayland desktop, natively: known by its desktop entry,
// driven by keyboard, its clipboard read by another program.
class WaylandDesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void TypedTextGoesToTheClipboardInBothForms() {
    WaylandSession wayland;
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    QVERIFY2(wayland.StartProgram(), qPrintable(wayland.error()));
    // The compositor matches the window to org.velunari.Velunari.desktop.
    QCOMPARE(wayland.Window().value(QStringLiteral("app_id")).toString(),
             QStringLiteral("org.velunari.Velunari"));

    wayland.Type(QStringLiteral("aあ"));
    PressGo(wayland);
    const QByteArray markup = "<FONT COLOR=#0F0000>a</FONT><FONT COLOR=#0F0000>あ</FONT>";
    QTRY_COMPARE_WITH_TIMEOUT(wayland.Paste(QStringLiteral("text/plain")), markup, 5000);
    QCOMPARE(wayland.Paste(QStringLiteral("text/plain;charset=utf-8")), markup);
    QCOMPARE(wayland.Paste(QStringLiteral("text/plain;charset=Shift_JIS")),
             QByteArray("<FONT COLOR=#0F0000>a</FONT><FONT COLOR=#0F0000>\x82\xA0</FONT>"));
    QCOMPARE(wayland.PasteTypes(), (QStringList{"text/plain", "text/plain;charset=utf-8",
                                                "text/plain;charset=Shift_JIS"}));
  }

  // A close with nothing copied ends the program; a close after a copy
  // leaves it serving the markup until another program copies. Either way
  // it ends, every time (Qt's Wayland teardown can hang: see main).
  void CloseEndsTheProgramOnceTheClipboardIsElsewhere() {
    WaylandSession wayland;
    QVERIFY2(wayland.ok(), qPrintable(wayland.error()));
    const QByteArray markup = "<FONT COLOR=#0F0000>x</FONT>";
    for (int run = 1; run <= 20; ++run) {
      QVERIFY2(wayland.StartProgram(), qPrintable(wayland.error()));
      const bool copies = run % 2 == 0;
      if (copies) {
        wayland.Type(QStringLiteral("x"));
        PressGo(wayland);
        QTRY_COMPARE_WITH_TIMEOUT(wayland.Paste(QStringLiteral("text/plain")), markup, 5000);
      }
      wayland.Close();
      if (copies) {
        QVERIFY2(!wayland.program()->waitForFinished(500),
                 qPrintable(QStringLiteral("close %1 of 20 ended the program").arg(run)));
        QCOMPARE(wayland.Paste(QStringLiteral("text/plain;charset=Shift_JIS")), markup);
        QCOMPARE(wayland.program()->readAllStandardError(),
                 QByteArray("velunari: the markup stays on the clipboard until something else "
                            "is copied\n"));
        wayland.Copy(QStringLiteral("else"));
      }
      QVERIFY2(wayland.program()->waitForFinished(10000),
               qPrintable(QStringLiteral("close %1 of 20 did not end the program").arg(run)));
      QCOMPARE(wayland.program()->exitStatus(), QProcess::NormalExit);
      QCOMPARE(wayland.program()->exitCode(), 0);
    }
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::WaylandDesktopTest)
#include "wayland_desktop_test.moc"
