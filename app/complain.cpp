/*
 * Builds the whole complaint as one string, then prints it in one call.
 */
#include "complain.h"

#include <cstdio>

#include "command_line_options.h"
#include "localized_text.h"
#include "standard_streams.h"

namespace velunari {

void Complain(const QString& message, std::optional<std::uint64_t> line) {
  QString said = QStringLiteral("velunari: ");
  // Filled in before the message is appended, so a "%1" in the message stays as written.
  if (line) said += InUserLanguage(command_line::kOnLine).arg(*line);
  PrintText(stderr, said + message + u'\n');
}

}  // namespace velunari
