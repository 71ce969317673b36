#include "no_memory_message.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>

#include "command_line_options.h"
#include "complain.h"
#include "localized_text.h"

namespace velunari {
namespace {

std::atomic<const char*> no_memory_text{command_line::kNoMemory.english};

void WriteError(const char* text) {
  for (std::size_t left = std::strlen(text); left > 0;) {
    const ssize_t put = ::write(STDERR_FILENO, text, left);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    text += put;
    left -= static_cast<std::size_t>(put);
  }
}

}  // namespace

void ChooseNoMemoryLanguage() {
  no_memory_text =
      UserReadsJapanese() ? command_line::kNoMemory.japanese : command_line::kNoMemory.english;
}

void SayNoMemory(std::optional<std::uint64_t> line) noexcept {
  try {
    Complain(InUserLanguage(command_line::kNoMemory), line);
  } catch (const std::exception&) {
    WriteError("velunari: ");
    WriteError(no_memory_text);
    WriteError("\n");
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
