#include "input_method_session.h"

namespace velunari::e2e {
namespace {

constexpr int kStartTimeoutMs = 15000;

// Mozc's own list of engines is part of this file: writing the switch alone
// would leave IBus with no Mozc engine at all.
constexpr char kIbusMozcConfig[] =
    "engines {\n  name : \"mozc-jp\"\n  longname : \"Mozc\"\n  layout : \"default\"\n"
    "  rank : 80\n}\nactive_on_launch: True\n";

// One group with the US layout and Mozc, Mozc the one switched on.
constexpr char kFcitxProfile[] =
    "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n\n"
    "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
    "[Groups/0/Items/1]\nName=mozc\nLayout=\n\n"
    "[GroupOrder]\n0=Default\n";

}  // namespace

InputMethodSession::InputMethodSession(InputMethod method) : method_(method) {
  if (!ok()) return;
  const bool fcitx = method_ == InputMethod::Fcitx5;
  const bool configured =
      fcitx
          ? user_.WriteFile(QStringLiteral(".config/fcitx5/profile"), kFcitxProfile)
          : user_.WriteFile(QStringLiteral(".config/mozc/ibus_config.textproto"), kIbusMozcConfig);
  QProcessEnvironment& environment = user_.environment();
  environment.insert(QStringLiteral("DISPLAY"), x_.display());
  environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
  environment.insert(QStringLiteral("QT_IM_MODULE"),
                     fcitx ? QStringLiteral("fcitx") : QStringLiteral("ibus"));
  environment.insert(QStringLiteral("XMODIFIERS"),
                     fcitx ? QStringLiteral("@im=fcitx") : QStringLiteral("@im=ibus"));
  if (!configured || !user_.StartBus()) return;
  x_.SetClients(user_.prefix(), user_.environment());
  if (!StartFramework()) return;
  if (!x_.StartProgram(QStringLiteral(VELUNARI_BINARY), {}, QStringLiteral("^Velunari$"))) return;
  WaitUntilConverting();
}

bool InputMethodSession::StartFramework() {
  if (method_ == InputMethod::Fcitx5) {
    QProcess* fcitx = user_.StartDaemon(QStringLiteral("fcitx5"), {});
    // fcitx5-remote prints the state of the focused input once fcitx5 is
    // on the bus.
    if (!WaitUntil([&] { return !user_.Run({QStringLiteral("fcitx5-remote")}).isEmpty(); },
                   kStartTimeoutMs)) {
      user_.Fail(QStringLiteral("fcitx5 did not come up on the session bus: ") +
                 fcitx->readAllStandardError().right(2000));
      return false;
    }
    return true;
  }

  QProcess* ibus =
      user_.StartDaemon(QStringLiteral("ibus-daemon"),
                        {QStringLiteral("--panel=disable"), QStringLiteral("--xim=false")});
  // The daemon answers before it has loaded its engines; Mozc's is there
  // once it can be made the engine.
  const bool mozc = WaitUntil(
      [&] {
        user_.Run({QStringLiteral("ibus"), QStringLiteral("engine"), QStringLiteral("mozc-jp")});
        return user_.Run({QStringLiteral("ibus"), QStringLiteral("engine")}).trimmed() == "mozc-jp";
      },
      kStartTimeoutMs);
  if (!mozc) {
    user_.Fail(QStringLiteral("IBus did not take the Mozc engine: ") +
               ibus->readAllStandardError().right(2000));
    return false;
  }
  return true;
}

// The program joins the input method a moment after its window shows. Until
// it has, typed letters arrive as they are; then "a" and Return give あ,
// which ＧＯ copies (and empties the box for the test).
bool InputMethodSession::WaitUntilConverting() {
  const QByteArray kana = "<FONT COLOR=#0F0000>あ</FONT>";
  const QByteArray letter = "<FONT COLOR=#0F0000>a</FONT>";
  const bool converting = WaitUntil(
      [&] {
        x_.Click(kTextBox);
        if (method_ == InputMethod::Fcitx5) {
          user_.Run({QStringLiteral("fcitx5-remote"), QStringLiteral("-o")});
        }
        TypeRomaji(QStringLiteral("a"));
        x_.Key(QStringLiteral("Return"));
        x_.Click(kGoButton);
        QByteArray copied;
        WaitUntil(
            [&] {
              copied = x_.Clipboard();
              return copied == kana || copied == letter;
            },
            2000, 20);
        return copied == kana;
      },
      kStartTimeoutMs, 200);
  if (!converting) {
    user_.Fail(
        QStringLiteral("typed romaji never became kana: the program did not join the input "
                       "method"));
  }
  x_.Click(kTextBox);
  return converting;
}

void InputMethodSession::TypeRomaji(const QString& romaji) {
  x_.Run({QStringLiteral("xdotool"), QStringLiteral("type"), QStringLiteral("--delay"),
          QStringLiteral("80"), romaji});
}

}  // namespace velunari::e2e
