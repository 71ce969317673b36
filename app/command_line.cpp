#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "velunari_version.h"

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
// QGuiApplication, QApplication and the xcb platform of Qt 6): those whose
// value Qt takes only as the next argument, those whose value may also
// follow "=", and those without a value.
constexpr char kQtOptionsWithValueNext[] =
    "platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon qwindowtitle "
    "geometry icon title session display name visual";
constexpr char kQtOptionsWithValue[] = "style stylesheet qmljsdebugger";
constexpr char kQtFlags[] = "reverse testability widgetcount nograb dograb";

QStringList Names(const char* names) { return QString::fromLatin1(names).split(u' '); }

// "-platform=xcb": Qt would pass it by unread.
std::optional<QString> ValueAfterEquals(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (!argument.startsWith(u'-') || !argument.contains(u'=')) continue;
    const QString option = argument.section(u'=', 0, 0);
    const QString name = option.mid(option.startsWith(QLatin1String("--")) ? 2 : 1);
    if (Names(kQtOptionsWithValueNext).contains(name)) return option;
  }
  return std::nullopt;
}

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
  for (const QString& name : Names(kQtOptionsWithValueNext) + Names(kQtOptionsWithValue)) {
    parser.addOption(QCommandLineOption(name, {}, name));
  }
  for (const QString& name : Names(kQtFlags)) parser.addOption(QCommandLineOption(name));

  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (!parser.parse(arguments)) return UsageError(parser.errorText());
  if (const std::optional<QString> option = ValueAfterEquals(arguments.mid(1))) {
    return UsageError(
        QStringLiteral("Qt takes the value of '%1' as the next argument.").arg(*option));
  }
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
