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
  // For the help: the value's name (ASCII, so that the columns line up) and
  // what the option does; none for Qt's own options, which the manual page
  // lists.
  const char* value_name;
  LocalizedText help;
};

// The program's own options, in the order the help lists them.
inline constexpr Option kProgramOptions[] = {
    {"h help",
     Value::kNone,
     nullptr,
     {"print this help and exit", "このヘルプを表示して終了します"}},
    {"v version",
     Value::kNone,
     nullptr,
     {"print the version and exit", "バージョンを表示して終了します"}},
    {"print",
     Value::kNone,
     nullptr,
     {"write the markup to standard output, with no window",
      "マークアップを標準出力に書きます（ウィンドウなし）"}},
    {"copy",
     Value::kNone,
     nullptr,
     {"put the markup on the clipboard, with no window",
      "マークアップをクリップボードに入れます（ウィンドウなし）"}},
    {"start",
     Value::kNextArgumentOrEquals,
     "COLOUR",
     {"the start colour: #RRGGBB or a name such as red", "開始色: #RRGGBB か red などの色の名前"}},
    {"end", Value::kNextArgumentOrEquals, "COLOUR", {"the end colour, likewise", "終了色（同上）"}},
    {"heart", Value::kNone, nullptr, {"close the gradient with a heart", "最後にハートを付けます"}},
    {"picture",
     Value::kNone,
     nullptr,
     {"an address ending in JPG or GIF gives a picture",
      "JPG か GIF で終わるアドレスを画像にします"}},
    {"shift-jis",
     Value::kNone,
     nullptr,
     {"--print writes Shift_JIS (code page 932), not UTF-8",
      "--print が UTF-8 ではなく Shift_JIS で書きます"}},
};

// The options that only say how --print and --copy make the markup.
inline constexpr const char* kMarkupOptions[] = {"start", "end", "heart", "picture", "shift-jis"};

// The options QApplication takes out of argv itself (QCoreApplication,
// QGuiApplication, QApplication and the xcb platform of Qt 6), by how Qt
// takes their values.
inline constexpr Option kQtOptions[] = {
    {"platform", Value::kNextArgument, nullptr, {}},
    {"platformpluginpath", Value::kNextArgument, nullptr, {}},
    {"platformtheme", Value::kNextArgument, nullptr, {}},
    {"plugin", Value::kNextArgument, nullptr, {}},
    {"qwindowgeometry", Value::kNextArgument, nullptr, {}},
    {"qwindowicon", Value::kNextArgument, nullptr, {}},
    {"qwindowtitle", Value::kNextArgument, nullptr, {}},
    {"geometry", Value::kNextArgument, nullptr, {}},
    {"icon", Value::kNextArgument, nullptr, {}},
    {"title", Value::kNextArgument, nullptr, {}},
    {"session", Value::kNextArgument, nullptr, {}},
    {"display", Value::kNextArgument, nullptr, {}},
    {"name", Value::kNextArgument, nullptr, {}},
    {"visual", Value::kNextArgument, nullptr, {}},
    {"style", Value::kNextArgumentOrEquals, nullptr, {}},
    {"stylesheet", Value::kNextArgumentOrEquals, nullptr, {}},
    {"qmljsdebugger", Value::kNextArgumentOrEquals, nullptr, {}},
    {"reverse", Value::kNone, nullptr, {}},
    {"testability", Value::kNone, nullptr, {}},
    {"widgetcount", Value::kNone, nullptr, {}},
    {"nograb", Value::kNone, nullptr, {}},
    {"dograb", Value::kNone, nullptr, {}},
};

// The help: this, the program's options, then the note on Qt's.
inline constexpr LocalizedText kUsage{
    "Usage: velunari [OPTION]...\n"
    "       velunari --print|--copy [OPTION]... [TEXT]...\n"
    "Turns one line of text into HTML markup, a colour gradient, a link or a\n"
    "picture, and puts it on the clipboard. The window is in Japanese.\n"
    "With --print or --copy there is no window: the text is the arguments,\n"
    "joined by spaces, or else each line of standard input, and the colours\n"
    "are a fresh window's (#0F0000) unless given.\n",
    "使い方: velunari [オプション]...\n"
    "        velunari --print|--copy [オプション]... [文字列]...\n"
    "一行の文字列を、色のグラデーション、リンクまたは画像の HTML マークアップにして\n"
    "クリップボードに入れます。\n"
    "--print か --copy ではウィンドウを開きません。文字列は引数（空白でつなぎます）、\n"
    "引数がなければ標準入力の各行です。色を指定しなければ、開いたばかりの\n"
    "ウィンドウの色（#0F0000）になります。\n"};
inline constexpr LocalizedText kQtOptionsNote{
    "Qt's own options work as in every Qt program, each value as the next\n"
    "argument: for example -platform xcb or -platform wayland, -display DISPLAY\n"
    "and -style NAME; velunari(1) lists them.\n",
    "Qt のオプションも、ほかの Qt プログラムと同じように使えます。\n"
    "値はオプションの次の引数に書きます。例: -platform xcb、-platform wayland、\n"
    "-display DISPLAY、-style NAME。一覧は velunari(1) にあります。\n"};

// Errors, "%1" standing for the argument or option as written; each is
// followed by kTryHelp on one line.
inline constexpr LocalizedText kUnknownOption{"Unknown option '%1'.",
                                              "不明なオプション '%1' です。"};
inline constexpr LocalizedText kMissingValue{"Missing value after '%1'.",
                                             "'%1' の後に値がありません。"};
inline constexpr LocalizedText kUnexpectedValue{"Unexpected value after '%1'.",
                                                "'%1' は値を取りません。"};
inline constexpr LocalizedText kUnexpectedArgument{"Unexpected argument '%1'.",
                                                   "余分な引数 '%1' があります。"};
// Qt would pass "-platform=xcb" by unread.
inline constexpr LocalizedText kQtValueAfterEquals{
    "Qt takes the value of '%1' as the next argument.",
    "Qt は '%1' の値を '=' の後ではなく次の引数として受け取ります。"};
// The colour options take this, or a colour name Qt knows.
inline constexpr LocalizedText kInvalidColour{
    "Invalid colour '%1': give #RRGGBB or a colour name.",
    "色 '%1' は使えません。#RRGGBB か色の名前を指定してください。"};
inline constexpr LocalizedText kWithoutPrintOrCopy{"'%1' goes with --print or --copy.",
                                                   "'%1' は --print か --copy と使います。"};
inline constexpr LocalizedText kPrintAndCopy{"Give --print or --copy, not both.",
                                             "--print と --copy は同時に使えません。"};
inline constexpr LocalizedText kShiftJisWithCopy{
    "'--shift-jis' goes with --print: --copy offers every form.",
    "'--shift-jis' は --print と使います（--copy はすべての形式を入れます）。"};
inline constexpr LocalizedText kTryHelp{" Try 'velunari --help'.",
                                        "詳しくは 'velunari --help' を実行してください。"};

// What --print and --copy say when a text gives no markup or the markup
// cannot go where it was to go, after "velunari: " (and, for a line of
// standard input, kOnLine), with status 1.
inline constexpr LocalizedText kOnLine{"line %1: ", "%1 行目: "};
// The window's own message, in Japanese.
inline constexpr LocalizedText kNoLinkSeparator{
    "No link separator \"/m\": follow the address with /m and the text to show.",
    "リンクの区切り「/m」が見つかりません。アドレスの後に /m と表示する文字を続けてください。"};
inline constexpr LocalizedText kInvalidUtf8{"Not UTF-8: an invalid byte at offset %1.",
                                            "UTF-8 ではありません: バイト位置 %1 が不正です。"};
inline constexpr LocalizedText kCannotRead{"Cannot read standard input: %1.",
                                           "標準入力を読めません: %1。"};
inline constexpr LocalizedText kCannotWrite{"Cannot write the markup: %1.",
                                            "マークアップを書けません: %1。"};
// When the window's program, installed beside this one, cannot be run.
inline constexpr LocalizedText kCannotStartWindow{"Cannot start %1: %2.",
                                                  "%1 を起動できません: %2。"};
inline constexpr LocalizedText kNoMemory{"Not enough memory for the markup.",
                                         "メモリが足りないため、マークアップを作れません。"};
// The window's own message, in Japanese.
inline constexpr LocalizedText kClipboardRefused{
    "Could not copy to the clipboard. Please try again.",
    "クリップボードにコピーできませんでした。もう一度お試しください。"};
inline constexpr LocalizedText kNoKeyboardFocus{
    "Could not copy: the compositor gave the program no keyboard focus, without which it "
    "takes no copy.",
    "コピーできませんでした: コンポジタがキーボードのフォーカスを渡しませんでした。"};

}  // namespace velunari::command_line
