#include "command_line.h"

#include <unicode/uchar.h>

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "color_option.h"
#include "command_line_options.h"
#include "complain.h"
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
  // Whole names are compared, case included, so an abbreviation such as "ver" finds nothing. The
  // pointer returned refers into the table itself.
  const auto found =
      std::find_if(std::begin(options), std::end(options),
                   [&](const Option& option) { return NamesOf(option).contains(name); });
  return found == std::end(options) ? nullptr : &*found;
}

// The options given, each under its last name, with its value and as it
// was written, and where the other arguments stand; or what is wrong, in
// the user's language.
struct Parsed {
  QHash<QString, QString> options;
  QHash<QString, QString> written;
  // Indexes into the argument list, which has one entry for each argv element, so the same number
  // is valid in both.
  QList<int> texts;
  QString error;
};

// The message, with the argument or option it is about in place of "%1".
QString Said(const LocalizedText& message, const QString& about) {
  const QString text = InUserLanguage(message);
  // QString::arg warns at run time when the text has no place marker, as in kPrintAndCopy.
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
        return fail(command_line::kWithoutPrintOrCopy, parsed.written.value(QLatin1String(name)));
      }
    }
    if (!parsed.texts.isEmpty()) {
      return fail(command_line::kUnexpectedArgument, arguments[parsed.texts.constFirst()]);
    }
  }
  if (copy && parsed.options.contains(QStringLiteral("shift-jis"))) {
    return fail(command_line::kShiftJisWithCopy, parsed.written.value(QStringLiteral("shift-jis")));
  }
  for (const char* name : {"start", "end"}) {
    const QString value = parsed.options.value(QLatin1String(name));
    if (parsed.options.contains(QLatin1String(name)) && !ParseColor(value)) {
      return fail(command_line::kInvalidColor, value);
    }
  }
  return parsed;
}

// Whether the arguments ask for --print or --copy, which take texts: an
// unknown option among them may be a text that begins with a dash.
bool TakesTexts(const QStringList& arguments) {
  for (const QString& argument : arguments.mid(1)) {
    if (argument == u"--") return false;
    if (!argument.startsWith(u'-')) continue;
    const QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    if (name == u"print" || name == u"copy") return true;
  }
  return false;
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
    if (option == nullptr) {
      return fail(
          TakesTexts(arguments) ? command_line::kUnknownOptionOrText : command_line::kUnknownOption,
          written);
    }

    QString value;
    if (option->value == Value::kNone) {
      if (equals >= 0) return fail(command_line::kUnexpectedValue, written);
    } else if (equals >= 0) {
      if (option->value == Value::kNextArgument) {
        const QString given = argument.mid(equals + 1);
        parsed.error = Said(command_line::kQtValueAfterEquals, written)
                           .arg(given.isEmpty() ? InUserLanguage(command_line::kValue) : given);
        return parsed;
      }
      value = argument.mid(equals + 1);
    } else {
      if (++at == arguments.size()) return fail(command_line::kMissingValue, written);
      value = arguments[at];
    }
    parsed.options.insert(NamesOf(*option).constLast(), value);
    parsed.written.insert(NamesOf(*option).constLast(), written);
  }
  return Check(parsed, arguments);
}

// The columns a terminal gives the text: two for a wide character (色).
qsizetype Columns(const QString& text) {
  qsizetype columns = 0;
  for (const char32_t character : text.toUcs4()) {
    const auto width = static_cast<UEastAsianWidth>(
        u_getIntPropertyValue(static_cast<UChar32>(character), UCHAR_EAST_ASIAN_WIDTH));
    columns += width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
  }
  return columns;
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
                 (option.value_name.english ? u' ' + InUserLanguage(option.value_name) : QString());
  }
  qsizetype width = 0;
  for (const QString& name : names) width = std::max(width, Columns(name) + 2);
  QString help = InUserLanguage(command_line::kUsage) + u'\n';
  for (qsizetype row = 0; row < names.size(); ++row) {
    help += QStringLiteral("  ") + names[row] + QString(width - Columns(names[row]), u' ') +
            InUserLanguage(command_line::kProgramOptions[row].help) + u'\n';
  }
  return help + u'\n' + InUserLanguage(command_line::kQtOptionsNote);
}

// The status after the help or the version: 0 once standard output has
// taken it, or 1 with a message when it could not (a full disk), as ls
// ends.
int Flushed() {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  const int error = errno;
  Complain(WithSystemError(command_line::kCannotWriteOutput, error));
  return 1;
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
    return {.exit_status = Flushed()};
  }
  if (parsed.options.contains(QStringLiteral("version"))) {
    std::printf("velunari %s\n", VELUNARI_VERSION);
    return {.exit_status = Flushed()};
  }
  CommandLine command_line{.platform = parsed.options.value(QStringLiteral("platform")),
                           .display = parsed.options.value(QStringLiteral("display"))};
  const auto given = [&parsed](const char* name) {
    return parsed.options.contains(QLatin1String(name));
  };
  if (given("print") || given("copy")) {
    MarkupRequest& request = command_line.markup.emplace();
    request.copy = given("copy");
    if (given("start")) request.start_color = *ParseColor(parsed.options.value("start"));
    if (given("end")) request.end_color = *ParseColor(parsed.options.value("end"));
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
