#include "command_line.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "color_option.h"
#include "command_line_options.h"
#include "localized_text.h"
#include "program_arguments.h"
#include "standard_streams.h"
#include "velunari_version.h"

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

// The options given, each under its last name, with its value, and where
// the other arguments stand; or what is wrong, in the user's language.
struct Parsed {
  QHash<QString, QString> options;
  QList<int> texts;
  QString error;
};

// The message, with the argument or option it is about in place of "%1".
QString Said(const LocalizedText& message, const QString& about) {
  const QString text = InUserLanguage(message);
  return text.contains(QLatin1String("%1")) ? text.arg(about) : text;
}

// What the options given together mean: --print and --copy exclude each
// other, the markup's options need one of them, and only they take texts.
Parsed Check(Parsed parsed, const QStringList& arguments) {
  const auto fail = [&parsed](const LocalizedText& message, const QString& about = {}) {
    parsed.error = Said(message, about);
    return parsed;
  };
  const bool print = parsed.options.contains(QStringLiteral("print"));
  const bool copy = parsed.options.contains(QStringLiteral("copy"));
  if (print && copy) return fail(command_line::kPrintAndCopy);
  if (!print && !copy) {
    for (const char* name : command_line::kMarkupOptions) {
      if (parsed.options.contains(QLatin1String(name))) {
        return fail(command_line::kWithoutPrintOrCopy, QStringLiteral("--") + QLatin1String(name));
      }
    }
    if (!parsed.texts.isEmpty()) {
      return fail(command_line::kUnexpectedArgument, arguments[parsed.texts.constFirst()]);
    }
  }
  if (copy && parsed.options.contains(QStringLiteral("shift-jis"))) {
    return fail(command_line::kShiftJisWithCopy);
  }
  for (const char* name : {"start", "end"}) {
    const QString value = parsed.options.value(QLatin1String(name));
    if (parsed.options.contains(QLatin1String(name)) && !ParseColour(value)) {
      return fail(command_line::kInvalidColour, value);
    }
  }
  return parsed;
}

// Options are taken as Qt takes its own: one dash or two, never run
// together (-platform is one option, not -p -l -a …); after "--" every
// argument is an argument. Arguments are texts for --print and --copy.
Parsed Parse(const QStringList& arguments) {
  Parsed parsed;
  const auto fail = [&parsed](const LocalizedText& message, const QString& about) {
    parsed.error = Said(message, about);
    return parsed;
  };
  bool options_ended = false;
  for (qsizetype at = 1; at < arguments.size(); ++at) {
    const QString& argument = arguments[at];
    if (options_ended || argument == u"-" || !argument.startsWith(u'-')) {
      parsed.texts << static_cast<int>(at);
      continue;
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
  return Check(parsed, arguments);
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
  const ProgramArguments arguments = ReadProgramArguments(argc, argv);
  const Parsed parsed = Parse(arguments.text);
  if (!parsed.error.isEmpty()) {
    const QString line = QStringLiteral("velunari: ") + parsed.error +
                         InUserLanguage(command_line::kTryHelp) + u'\n';
    PrintText(stderr, line);
    return {.exit_status = kUsageError};
  }
  if (parsed.options.contains(QStringLiteral("help"))) {
    PrintText(stdout, Help());
    return {.exit_status = 0};
  }
  if (parsed.options.contains(QStringLiteral("version"))) {
    std::printf("velunari %s\n", VELUNARI_VERSION);
    return {.exit_status = 0};
  }
  CommandLine command_line{.platform = parsed.options.value(QStringLiteral("platform")),
                           .display = parsed.options.value(QStringLiteral("display"))};
  const auto given = [&parsed](const char* name) {
    return parsed.options.contains(QLatin1String(name));
  };
  if (given("print") || given("copy")) {
    MarkupRequest& request = command_line.markup.emplace();
    request.copy = given("copy");
    if (given("start")) request.start_color = *ParseColour(parsed.options.value("start"));
    if (given("end")) request.end_color = *ParseColour(parsed.options.value("end"));
    request.heart = given("heart");
    request.picture = given("picture");
    request.shift_jis = given("shift-jis");
    // As the shell gave them: they are checked as UTF-8 with the text.
    for (const int at : parsed.texts) {
      std::string& text = request.text ? (*request.text += ' ') : request.text.emplace();
      text += arguments.bytes[static_cast<std::size_t>(at)];
    }
  }
  return command_line;
}

}  // namespace velunari
