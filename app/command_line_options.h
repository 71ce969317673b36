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
};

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
    "Turns one line of text into HTML markup, a colour gradient, a link or a\n"
    "picture, and puts it on the clipboard. The window is in Japanese.\n",
    "使い方: velunari [オプション]...\n"
    "一行の文字列を、色のグラデーション、リンクまたは画像の HTML マークアップにして\n"
    "クリップボードに入れます。\n"};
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
inline constexpr LocalizedText kTryHelp{" Try 'velunari --help'.",
                                        "詳しくは 'velunari --help' を実行してください。"};

}  // namespace velunari::command_line
