#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

namespace velunari {
namespace {

constexpr int kUsageError = 2;

constexpr char kHelp[] =
    "Usage: velunari [OPTION]...\n"
    "Turns one line of text into HTML markup, a colour gradient, a link or a\n"
    "picture, and puts it on the clipboard. The window is in Japanese.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n"
    "\n"
    "Qt's own options work as in every Qt program, for example -platform xcb or\n"
    "-platform wayland, -display DISPLAY and -style NAME; velunari(1) lists them.\n";

// The options QApplication takes out of argv itself (QCoreApplication,
// QGuiApplication, QApplication and the xcb platform of Qt 6): those that
// take a value, then those that do not.
constexpr char kQtOptionsWithValue[] =
    "platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon qwindowtitle "
    "geometry icon title session style stylesheet qmljsdebugger display name visual";
constexpr char kQtFlags[] = "reverse testability widgetcount nograb dograb";

CommandLine UsageError(const QString& error) {
  std::fprintf(stderr, "velunari: %s Try 'velunari --help'.\n", qPrintable(error));
  return {kUsageError, {}, {}};
}

}  // namespace

CommandLine ReadCommandLine(int argc, char* argv[]) {
  QCommandLineParser parser;
  // As Qt reads its own options: -platform is one option, not -p -l -a ….
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOptions({help, version});
  for (const QString& name : QString::fromLatin1(kQtOptionsWithValue).split(u' ')) {
    parser.addOption(QCommandLineOption(name, {}, name));
  }
  for (const QString& name : QString::fromLatin1(kQtFlags).split(u' ')) {
    parser.addOption(QCommandLineOption(name));
  }

  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (!parser.parse(arguments)) return UsageError(parser.errorText());
  if (!parser.positionalArguments().isEmpty()) {
    return UsageError(
        QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));
  }
  if (parser.isSet(help)) {
    std::fputs(kHelp, stdout);
    return {0, {}, {}};
  }
  if (parser.isSet(version)) {
    std::printf("velunari %s\n", VELUNARI_VERSION);
    return {0, {}, {}};
  }
  return {std::nullopt, parser.value(QStringLiteral("platform")),
          parser.value(QStringLiteral("display"))};
}

}  // namespace velunari
