#include "command_line.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "command_line_options.h"
#include "localized_text.h"

namespace velunari {
namespace {

using command_line::Option;
using command_line::Value;

constexpr int kUsageError = 2;

QStringList NamesOf(const Option& option) { return QString::fromLatin1(option.names).split(u' '); }

template <typename Options>
const Option* FindIn(const Options& options, const QString& name) {
  const auto found =
      std::find_if(std::begin(options), std::end(options),
                   [&](const Option& option) { return NamesOf(option).contains(name); });
  return found == std::end(options) ? nullptr : &*found;
}

// The options given, each under its last name, with its value; or what is
// wrong, in the user's language.
struct Parsed {
  QHash<QString, QString> options;
  QString error;
};

// Options are taken as Qt takes its own: one dash or two, never run
// together (-platform is one option, not -p -l -a …); after "--" every
// argument is an argument, and the program takes none.
Parsed Parse(const QStringList& arguments) {
  Parsed parsed;
  const auto fail = [&parsed](const LocalizedText& message, const QString& about) {
    parsed.error = InUserLanguage(message).arg(about);
    return parsed;
  };
  bool options_ended = false;
  for (qsizetype at = 1; at < arguments.size(); ++at) {
    const QString& argument = arguments[at];
    if (options_ended || argument == u"-" || !argument.startsWith(u'-')) {
      return fail(command_line::kUnexpectedArgument, argument);
    }
    if (argument == u"--") {
      options_ended = true;
      continue;
    }
    const qsizetype equals = argument.indexOf(u'=');
    const QString written = argument.left(equals);
    const QString name = written.mid(written.startsWith(u"--") ? 2 : 1);
    const Option* option = FindIn(command_line::kProgramOptions, name);
    if (option == nullptr) option = FindIn(command_line::kQtOptions, name);
    if (option == nullptr) return fail(command_line::kUnknownOption, name);

    QString value;
    if (option->value == Value::kNone) {
      if (equals >= 0) return fail(command_line::kUnexpectedValue, written);
    } else if (equals >= 0) {
      if (option->value == Value::kNextArgument) {
        return fail(command_line::kQtValueAfterEquals, written);
      }
      value = argument.mid(equals + 1);
    } else {
      if (++at == arguments.size()) return fail(command_line::kMissingValue, written);
      value = arguments[at];
    }
    parsed.options.insert(NamesOf(*option).constLast(), value);
  }
  return parsed;
}

// "-h, --help" and what it does, in columns.
QString Help() {
  QStringList names;
  for (const Option& option : command_line::kProgramOptions) {
    QStringList written;
    for (const QString& name : NamesOf(option)) {
      written << QString(name.size() == 1 ? 1 : 2, u'-') + name;
    }
    names << written.join(QStringLiteral(", ")) +
                 (option.value_name ? u' ' + QString::fromLatin1(option.value_name) : QString());
  }
  const qsizetype width = std::ranges::max(names, {}, &QString::size).size() + 2;
  QString help = InUserLanguage(command_line::kUsage) + u'\n';
  for (qsizetype row = 0; row < names.size(); ++row) {
    help += QStringLiteral("  ") + names[row].leftJustified(width) +
            InUserLanguage(command_line::kProgramOptions[row].help) + u'\n';
  }
  return help + u'\n' + InUserLanguage(command_line::kQtOptionsNote);
}

}  // namespace

CommandLine ReadCommandLine(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const Parsed parsed = Parse(arguments);
  if (!parsed.error.isEmpty()) {
    const QString line = QStringLiteral("velunari: ") + parsed.error +
                         InUserLanguage(command_line::kTryHelp) + u'\n';
    std::fputs(line.toUtf8().constData(), stderr);
    return {kUsageError, {}, {}};
  }
  if (parsed.options.contains(QStringLiteral("help"))) {
    std::fputs(Help().toUtf8().constData(), stdout);
    return {0, {}, {}};
  }
  if (parsed.options.contains(QStringLiteral("version"))) {
    std::printf("velunari %s\n", VELUNARI_VERSION);
    return {0, {}, {}};
  }
  return {std::nullopt, parsed.options.value(QStringLiteral("platform")),
          parsed.options.value(QStringLiteral("display"))};
}

}  // namespace velunari
