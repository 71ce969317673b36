/*
 * Reports failures with fallbacks that need ever less memory: SayOrNoMemory turns to SayNoMemory,
 * which turns to a text chosen beforehand.
 */
#include "no_memory_message.h"

#include <atomic>
#include <exception>

#include "command_line_options.h"
#include "complain.h"
#include "localized_text.h"
#include "standard_streams.h"

namespace velunari {
namespace {

// English until ChooseNoMemoryLanguage runs; only a pointer, so reading it allocates nothing.
std::atomic<const char*> no_memory_text{command_line::kNoMemory.english};

}  // namespace

void ChooseNoMemoryLanguage() {
  no_memory_text =
      UserReadsJapanese() ? command_line::kNoMemory.japanese : command_line::kNoMemory.english;
}

void SayNoMemory(std::optional<std::uint64_t> line) noexcept {
  try {
    Complain(InUserLanguage(command_line::kNoMemory), line);
  } catch (const std::exception&) {
    // Three writes, since joining the parts into one string could need memory again.
    PrintErrorWithoutMemory("velunari: ");
    PrintErrorWithoutMemory(no_memory_text);
    PrintErrorWithoutMemory("\n");
  }
}

void SayOrNoMemory(const QString& message, std::optional<std::uint64_t> line) noexcept {
  try {
    Complain(message, line);
  } catch (const std::exception&) {
    SayNoMemory(line);
  }
}

}  // namespace velunari
