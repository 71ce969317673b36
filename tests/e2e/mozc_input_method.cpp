#include "mozc_input_method.h"

namespace velunari::e2e {
namespace {

// Input methods load their engines slowly on a busy machine.
constexpr int kStartTimeoutMs = 30000;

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
constexpr char kFcitxConfig[] = "[Behavior]\nActiveByDefault=True\n";

QString WhatItWrote(QProcess* daemon) {
  if (daemon == nullptr) return {};
  return QStringLiteral(": ") + QString::fromLocal8Bit(daemon->readAllStandardError().right(2000));
}

}  // namespace

bool SetUpMozc(UserSession& user, InputMethod method) {
  if (method == InputMethod::IBus) {
    return user.WriteFile(QStringLiteral(".config/mozc/ibus_config.textproto"), kIbusMozcConfig);
  }
  return user.WriteFile(QStringLiteral(".config/fcitx5/profile"), kFcitxProfile) &&
         user.WriteFile(QStringLiteral(".config/fcitx5/config"), kFcitxConfig);
}

bool StartInputMethod(UserSession& user, InputMethod method) {
  if (!SetUpMozc(user, method)) return false;
  const bool fcitx = method == InputMethod::Fcitx5;
  QProcess* daemon =
      fcitx ? user.StartDaemon(QStringLiteral("fcitx5"), {})
            : user.StartDaemon(QStringLiteral("ibus-daemon"),
                               {QStringLiteral("--panel=disable"), QStringLiteral("--xim=false")});
  return fcitx ? WaitForFcitx5(user, daemon) : UseMozcInIBus(user, daemon);
}

// The daemon answers before it has loaded its engines; Mozc's is there once
// it can be made the engine.
bool UseMozcInIBus(UserSession& user, QProcess* daemon) {
  const bool mozc = WaitUntil(
      [&] {
        user.Run({QStringLiteral("ibus"), QStringLiteral("engine"), QStringLiteral("mozc-jp")});
        return user.Run({QStringLiteral("ibus"), QStringLiteral("engine")}).trimmed() == "mozc-jp";
      },
      kStartTimeoutMs);
  if (!mozc) user.Fail(QStringLiteral("IBus did not take the Mozc engine") + WhatItWrote(daemon));
  return mozc;
}

// fcitx5-remote prints the state of the focused input once fcitx5 is on the
// bus.
bool WaitForFcitx5(UserSession& user, QProcess* daemon) {
  const bool answers = WaitUntil(
      [&] { return !user.Run({QStringLiteral("fcitx5-remote")}).isEmpty(); }, kStartTimeoutMs);
  if (!answers) {
    user.Fail(QStringLiteral("fcitx5 did not come up on the session bus") + WhatItWrote(daemon));
  }
  return answers;
}

}  // namespace velunari::e2e
