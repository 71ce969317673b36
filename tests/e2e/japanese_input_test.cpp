#include <QTest>

#include "initial_gradient.h"
#include "input_method_session.h"
#include "text_box_ink.h"

namespace velunari::e2e {
namespace {

// Built once for fcitx5 and once for IBus.
constexpr InputMethod kMethod = VELUNARI_INPUT_METHOD;

}  // namespace

// Japanese typed through a real input method with Mozc, as romaji: what the
// box shows when ＧＯ is clicked goes out, whether or not it was confirmed.
class JapaneseInputTest : public QObject {
  Q_OBJECT

 private slots:
  void WhatTheBoxShowsGoesOut_data() {
    QTest::addColumn<QStringList>("keys");  // romaji to type, or "key:NAME"
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<QByteArray>>("shift_jis");
    QTest::addColumn<bool>("module_chosen");  // QT_IM_MODULE set

    const QList<QByteArray> nihongo{"\x93\xFA", "\x96\x7B", "\x8C\xEA"};
    const QList<QByteArray> sakura{"\x82\xB3", "\x82\xAD", "\x82\xE7"};
    QTest::newRow("confirmed") << QStringList{"nihongo", "key:space", "key:Return"}
                               << QStringLiteral("日本語") << nihongo << true;
    QTest::newRow("confirmed, then kana still being typed")
        << QStringList{"nihongo", "key:space", "key:Return", "desu"} << QStringLiteral("日本語です")
        << nihongo + QList<QByteArray>{"\x82\xC5", "\x82\xB7"} << true;
    QTest::newRow("kana still being typed")
        << QStringList{"sakura"} << QStringLiteral("さくら") << sakura << true;
    QTest::newRow("converted, not yet confirmed")
        << QStringList{"nihongo", "key:space"} << QStringLiteral("日本語") << nihongo << true;
    // As IBus leaves it on GNOME: the program takes the input method that
    // runs in the session.
    QTest::newRow("confirmed, no module chosen")
        << QStringList{"nihongo", "key:space", "key:Return"} << QStringLiteral("日本語") << nihongo
        << false;
    QTest::newRow("kana still being typed, no module chosen")
        << QStringList{"sakura"} << QStringLiteral("さくら") << sakura << false;
  }

  void WhatTheBoxShowsGoesOut() {
    QFETCH(QStringList, keys);
    QFETCH(QString, shown);
    QFETCH(QList<QByteArray>, shift_jis);
    QFETCH(bool, module_chosen);

    InputMethodSession session(kMethod, module_chosen);
    QVERIFY2(session.ok(), qPrintable(session.error()));
    XSession& x = session.x();
    for (const QString& key : keys) {
      if (key.startsWith(QStringLiteral("key:"))) {
        x.Key(key.mid(4));
      } else {
        session.TypeRomaji(key);
      }
    }
    QVERIFY(WaitUntilDrawn([&x] { return x.Capture(); }));
    x.Click(kGoButton);
    QTRY_COMPARE_WITH_TIMEOUT(x.Clipboard(), Gradient(shown), 5000);
    QCOMPARE(x.Clipboard(QStringLiteral("text/plain;charset=Shift_JIS")), Gradient(shift_jis));

    // Nothing is left of the composition: the box is drawn empty, and what
    // is typed next is all that Return confirms.
    QCOMPARE(DrawnWidth(x.Capture().copy(kTextBoxInside)), 0);
    x.Click(kTextBox);
    x.Key(QStringLiteral("Return"));
    session.TypeRomaji(QStringLiteral("a"));
    x.Key(QStringLiteral("Return"));
    QVERIFY(WaitUntilDrawn([&x] { return x.Capture(); }));
    x.Click(kGoButton);
    QTRY_COMPARE_WITH_TIMEOUT(x.Clipboard(), Gradient(QStringLiteral("あ")), 5000);
  }

  // Both clicks of a double click are one press: the markup the first made
  // stays on the clipboard.
  void DoubleClickKeepsTheMarkup() {
    InputMethodSession session(kMethod);
    QVERIFY2(session.ok(), qPrintable(session.error()));
    XSession& x = session.x();
    session.TypeRomaji(QStringLiteral("sakura"));
    QVERIFY(WaitUntilDrawn([&x] { return x.Capture(); }));
    x.Run({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"),
           x.main_window(), QString::number(kGoButton.x()), QString::number(kGoButton.y()),
           QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
           QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    QTRY_COMPARE_WITH_TIMEOUT(x.Clipboard(), Gradient(QStringLiteral("さくら")), 5000);
    QTest::qWait(1000);  // well past the double-click interval
    QCOMPARE(x.Clipboard(), Gradient(QStringLiteral("さくら")));
  }
};

}  // namespace velunari::e2e

QTEST_GUILESS_MAIN(velunari::e2e::JapaneseInputTest)
#include "japanese_input_test.moc"
