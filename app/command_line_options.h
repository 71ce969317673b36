#pragma once

#include "localized_text.h"

// What the command line accepts and says, both languages side by side: an
// option is added with one row here (its help in English and Japanese) and
// its handling in ReadCommandLine.
namespace velunari::command_line {

enum class Value {
  kNone,
  kNextArgument,          // "-platform xcb" only, as Qt reads most of its own
  kNextArgumentOrEquals,  // "-style fusion" or "-style=fusion"
};

struct Option {
  // Its names, separated by spaces, each taken after one dash or two; the
  // help writes them in this order, and ReadCommandLine asks for the last.
  const char* names;
  Value value;
  // For the help: the value's name and what the option does; none for Qt's
  // own options, which the manual page lists.
  LocalizedText value_name;
  LocalizedText help;
};

inline constexpr LocalizedText kColor{"COLOUR", "色"};

// The program's own options, in the order the help lists them.
inline constexpr Option kProgramOptions[] = {
    {"h help", Value::kNone, {}, {"print this help and exit", "このヘルプを表示して終了します"}},
    {"v version",
     Value::kNone,
     {},
     {"print the version and exit", "バージョンを表示して終了します"}},
    {"print",
     Value::kNone,
     {},
     {"write the markup to standard output, with no window",
      "標準出力に出力します（ウィンドウは開きません）"}},
    {"copy",
     Value::kNone,
     {},
     {"put the markup on the clipboard, with no window",
      "クリップボードにコピーします（ウィンドウは開きません）"}},
    {"start",
     Value::kNextArgumentOrEquals,
     kColor,
     {"the start colour: #RRGGBB or a name such as red",
      "開始色を #RRGGBB か red などの色の名前で指定します"}},
    {"end",
     Value::kNextArgumentOrEquals,
     kColor,
     {"the end colour, likewise", "終了色を同じように指定します"}},
    {"heart",
     Value::kNone,
     {},
     {"close the gradient with a heart", "文字列の最後にハートを付けます"}},
    {"picture",
     Value::kNone,
     {},
     {"an address ending in JPG or GIF gives a picture",
      "JPG か GIF で終わるアドレスを画像にします"}},
    {"shift-jis",
     Value::kNone,
     {},
     {"--print writes Shift_JIS (code page 932), not UTF-8",
      "--print の出力を UTF-8 ではなく Shift_JIS にします"}},
};

// The options that only say how --print and --copy make the markup.
inline constexpr const char* kMarkupOptions[] = {"start", "end", "heart", "picture", "shift-jis"};

// The options QApplication takes out of argv itself (QCoreApplication,
// QGuiApplication, QApplication and the xcb platform of Qt 6), by how Qt
// takes their values.
inline constexpr Option kQtOptions[] = {
    {"platform", Value::kNextArgument, {}, {}},
    {"platformpluginpath", Value::kNextArgument, {}, {}},
    {"platformtheme", Value::kNextArgument, {}, {}},
    {"plugin", Value::kNextArgument, {}, {}},
    {"qwindowgeometry", Value::kNextArgument, {}, {}},
    {"qwindowicon", Value::kNextArgument, {}, {}},
    {"qwindowtitle", Value::kNextArgument, {}, {}},
    {"geometry", Value::kNextArgument, {}, {}},
    {"icon", Value::kNextArgument, {}, {}},
    {"title", Value::kNextArgument, {}, {}},
    {"session", Value::kNextArgument, {}, {}},
    {"display", Value::kNextArgument, {}, {}},
    {"name", Value::kNextArgument, {}, {}},
    {"visual", Value::kNextArgument, {}, {}},
    {"style", Value::kNextArgumentOrEquals, {}, {}},
    {"stylesheet", Value::kNextArgumentOrEquals, {}, {}},
    {"qmljsdebugger", Value::kNextArgumentOrEquals, {}, {}},
    {"reverse", Value::kNone, {}, {}},
    {"testability", Value::kNone, {}, {}},
    {"widgetcount", Value::kNone, {}, {}},
    {"nograb", Value::kNone, {}, {}},
    {"dograb", Value::kNone, {}, {}},
};

// The help: this, the program's options, then the note on Qt's.
inline constexpr LocalizedText kUsage{
    "Usage: velunari [OPTION]...\n"
    "       velunari --print|--copy [OPTION]... [TEXT]...\n"
    "Turns one line of text into HTML markup, a colour gradient, a link or a\n"
    "picture, and puts it on the clipboard. The window is in Japanese.\n"
    "With --print or --copy there is no window: the text is the arguments,\n"
    "joined by spaces, or else each line of standard input, and the colours\n"
    "are #0F0000, as in a fresh window's markup, unless given.\n",
    "使い方: velunari [オプション]...\n"
    "        velunari --print|--copy [オプション]... [文字列]...\n"
    "一行の文字列を、色のグラデーション、リンク、画像のいずれかの HTML\n"
    "マークアップに変換して、クリップボードにコピーします。\n"
    "--print か --copy を指定すると、ウィンドウは開きません。文字列は、引数を\n"
    "空白でつないだもの、引数がなければ標準入力の各行です。色を指定しなければ、\n"
    "ウィンドウの初期状態と同じく #0F0000 になります。\n"};
inline constexpr LocalizedText kQtOptionsNote{
    "Qt's own options work as in every Qt program, each value as the next\n"
    "argument: for example -platform xcb or -platform wayland, -display DISPLAY\n"
    "and -style NAME; velunari(1) lists them.\n",
    "Qt のオプションも、ほかの Qt プログラムと同じように使えます。値は\n"
    "オプションの次の引数に指定します（例: -platform xcb、-platform wayland、\n"
    "-display ディスプレイ、-style スタイル）。一覧は velunari(1) にあります。\n"};

// Errors, "%1" standing for the argument or option as written; each is
// followed by kTryHelp on one line.
inline constexpr LocalizedText kUnknownOption{"Unknown option '%1'.",
                                              "'%1' は不明なオプションです。"};
// With --print or --copy, where the argument may be meant as a text.
inline constexpr LocalizedText kUnknownOptionOrText{
    "Unknown option '%1': to give it as text, put -- before it.",
    "'%1' は不明なオプションです。文字列として渡すには、その前に -- を置いてください。"};
inline constexpr LocalizedText kMissingValue{"Missing value after '%1'.",
                                             "'%1' には値が必要です。"};
inline constexpr LocalizedText kUnexpectedValue{"Unexpected value after '%1'.",
                                                "'%1' に値は指定できません。"};
inline constexpr LocalizedText kUnexpectedArgument{"Unexpected argument '%1'.",
                                                   "余分な引数 '%1' があります。"};
// Qt would pass "-platform=xcb" by unread: "%2" is the value as given, or
// kValue.
inline constexpr LocalizedText kQtValueAfterEquals{
    "Qt takes the value of '%1' as the next argument, as in '%1 %2'.",
    "'%1' の値は '=' でつながず、次の引数に指定してください（例: %1 %2）。"};
inline constexpr LocalizedText kValue{"VALUE", "値"};
// The colour options take this, or a colour name Qt knows.
inline constexpr LocalizedText kInvalidColor{
    "Invalid colour '%1': give #RRGGBB or a colour name.",
    "'%1' は色として使えません。#RRGGBB か色の名前を指定してください。"};
inline constexpr LocalizedText kWithoutPrintOrCopy{
    "'%1' goes with --print or --copy.",
    "'%1' は --print または --copy と一緒に指定してください。"};
inline constexpr LocalizedText kPrintAndCopy{"Give --print or --copy, not both.",
                                             "--print と --copy は同時に指定できません。"};
inline constexpr LocalizedText kShiftJisWithCopy{
    "'%1' goes with --print: --copy offers every form.",
    "'%1' は --print と一緒に指定してください（--copy はすべての形式でコピーします）。"};
inline constexpr LocalizedText kTryHelp{" Try 'velunari --help'.",
                                        "詳しくは 'velunari --help' を実行してください。"};

// What --print and --copy say when a text gives no markup or the markup
// cannot go where it was to go, after "velunari: " (and, for a line of
// standard input, kOnLine), with status 1. The system's own words for an
// error end a message: in Japanese without a full stop, as they may stay
// English where the system has no Japanese for them.
inline constexpr LocalizedText kOnLine{"line %1: ", "%1 行目: "};
// The window's own message, in Japanese.
inline constexpr LocalizedText kNoLinkSeparator{
    "No link separator \"/m\": follow the address with /m and the text to show.",
    "リンクの区切り「/m」が見つかりません。アドレスの後に「/m」を書き、続けて表示する文字を入力"
    "してください。"};
// The byte counted from 1, in the line or in the arguments joined by spaces.
inline constexpr LocalizedText kInvalidUtf8{"Not UTF-8: byte %1 is invalid.",
                                            "UTF-8 ではありません（%1 バイト目が不正です）。"};
inline constexpr LocalizedText kCannotRead{"Cannot read standard input: %1.",
                                           "標準入力を読み込めません: %1"};
inline constexpr LocalizedText kCannotWrite{"Cannot write the markup: %1.",
                                            "マークアップを書き込めません: %1"};
// The help or the version.
inline constexpr LocalizedText kCannotWriteOutput{"Cannot write to standard output: %1.",
                                                  "標準出力に書き込めません: %1"};
// When the window's program, installed beside this one, cannot be run.
inline constexpr LocalizedText kCannotStartWindow{"Cannot start %2: %1.",
                                                  "%2 を起動できません: %1"};
inline constexpr LocalizedText kNoMemory{"Not enough memory for the markup.",
                                         "メモリー不足のため、マークアップを作成できません。"};
// When the window's platform cannot start (see DisplayCheck): no display
// server answers where it looks, for one reason or several, or, where one
// answers, Qt's messages say why.
inline constexpr LocalizedText kNoDisplay{"no display found (%1)",
                                          "ディスプレイが見つかりません（%1）"};
inline constexpr LocalizedText kReasonSeparator{"; ", "。"};
inline constexpr LocalizedText kNoDisplaySet{"DISPLAY and WAYLAND_DISPLAY are not set",
                                             "DISPLAY も WAYLAND_DISPLAY も設定されていません"};
inline constexpr LocalizedText kDisplayNotSet{"DISPLAY is not set", "DISPLAY が設定されていません"};
inline constexpr LocalizedText kWaylandDisplayNotSet{"WAYLAND_DISPLAY is not set",
                                                     "WAYLAND_DISPLAY が設定されていません"};
inline constexpr LocalizedText kNoXServerAt{"no X server answers at %1",
                                            "%1 の X サーバーが応答しません"};
inline constexpr LocalizedText kNoCompositorAt{"no Wayland compositor answers at %1",
                                               "%1 の Wayland コンポジターが応答しません"};
inline constexpr LocalizedText kPlatformFailed{"the platform could not start",
                                               "プラットフォームを起動できませんでした"};
inline constexpr LocalizedText kPlatformFailedFrom{"the platform could not start (%1)",
                                                   "プラットフォームを起動できませんでした（%1）"};
// When the window has closed and the process serves the markup on without
// it (see ClipboardLifetime).
inline constexpr LocalizedText kMarkupStays{
    "the markup stays on the clipboard until something else is copied",
    "ほかのものがコピーされるまで、マークアップはクリップボードに残ります"};
// When the process that serves a copy cannot be started.
inline constexpr LocalizedText kCannotServe{"Cannot start the process that serves the copy: %1.",
                                            "コピーを提供するプロセスを起動できません: %1"};
// The window's own message, in Japanese.
inline constexpr LocalizedText kClipboardRefused{
    "Could not copy to the clipboard. Please try again.",
    "クリップボードにコピーできませんでした。もう一度お試しください。"};
inline constexpr LocalizedText kNoKeyboardFocus{
    "Could not copy: the compositor gave the program no keyboard focus, without which it "
    "takes no copy.",
    "コピーできませんでした。コンポジターがキーボードのフォーカスを渡さず、フォーカスのない"
    "プログラムからのコピーは受け付けないためです。"};

}  // namespace velunari::command_line
