/*
 * Brings up the session in a fixed order: environment, bus, input method, then the program, so the
 * framework is already running when the program looks for it. Each step returns early on failure,
 * leaving ok() and error() to tell the test. A probe that types, confirms and copies one letter
 * then decides when typing may begin.
 */
#include "input_method_session.h"

namespace velunari::e2e {
namespace {

constexpr int kStartTimeoutMs = 15000;

}  // namespace

InputMethodSession::InputMethodSession(InputMethod method, bool module_chosen) : method_(method) {
  if (!ok()) return;
  const bool fcitx = method_ == InputMethod::Fcitx5;
  QProcessEnvironment& environment = user_.environment();
  environment.insert(QStringLiteral("DISPLAY"), x_.display());
  environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
  if (module_chosen) {
    environment.insert(QStringLiteral("QT_IM_MODULE"),
                       fcitx ? QStringLiteral("fcitx") : QStringLiteral("ibus"));
  }
  environment.insert(QStringLiteral("XMODIFIERS"),
                     fcitx ? QStringLiteral("@im=fcitx") : QStringLiteral("@im=ibus"));
  if (!user_.StartBus()) return;
  x_.SetClients(user_.prefix(), user_.environment());
  if (!StartInputMethod(user_, method_)) return;
  if (!x_.StartProgram(QStringLiteral(VELUNARI_BINARY), {}, QStringLiteral("^Velunari$"))) return;
  WaitUntilConverting();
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
        // Asked again in each round, since an earlier request may have come before the program
        // joined fcitx5.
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
              // Stopping at the plain letter too saves the full 2 s wait. An "a" left from the
              // round before can end this wait early, which costs only another round.
              return copied == kana || copied == letter;
            },
            2000, 20);
        return copied == kana;
      },
      kStartTimeoutMs, 200);
  // The constructor drops the returned value, so the failure has to be recorded in user_.
  if (!converting) {
    user_.Fail(
        QStringLiteral("typed romaji never became kana: the program did not join the input "
                       "method"));
  }
  // The last click was on ＧＯ; TypeRomaji needs the text box focused.
  x_.Click(kTextBox);
  return converting;
}

void InputMethodSession::TypeRomaji(const QString& romaji) {
  x_.Run({QStringLiteral("xdotool"), QStringLiteral("type"), QStringLiteral("--delay"),
          QStringLiteral("80"), romaji});
}

}  // namespace velunari::e2e
