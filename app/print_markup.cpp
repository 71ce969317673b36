#include "print_markup.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "command_line_options.h"
#include "input_lines.h"
#include "localized_text.h"
#include "markup_output.h"
#include "text_markup.h"

namespace velunari {
namespace {

constexpr int kFailed = 1;

QString ErrorText(const LocalizedText& message, int error) {
  return InUserLanguage(message).arg(QString::fromLocal8Bit(std::strerror(error)));
}

// Writes the markup of each text the source gives (bytes, the offset of
// their first byte in the input, and the line number, if any).
template <typename NextText>
int PrintEach(const MarkupRequest& request, NextText&& next_text) {
  const Encoding encoding = request.shift_jis ? Encoding::ShiftJis : Encoding::Utf8;
  MarkupOutput output(STDOUT_FILENO);
  int status = 0;
  std::string_view bytes;
  std::uint64_t offset = 0;
  std::optional<std::uint64_t> line;
  bool written = true;
  while (written && next_text(bytes, offset, line)) {
    // A line too large for the memory left is left out like any other
    // that gives no markup.
    try {
      const TextMarkup text = MarkupOfText(request, bytes, offset);
      if (text.markup != nullptr) {
        written = output.WriteLine(*text.markup, encoding);
        continue;
      }
      Complain(text.error, line);
    } catch (const std::bad_alloc&) {
      Complain(InUserLanguage(command_line::kNoMemory), line);
    }
    status = kFailed;
  }
  if (output.Flush() && ::close(STDOUT_FILENO) == 0) return status;
  Complain(ErrorText(command_line::kCannotWrite, output.error() != 0 ? output.error() : errno));
  return kFailed;
}

}  // namespace

int PrintMarkup(const MarkupRequest& request) {
  // A reader that has gone away is a write error to report, not a signal
  // that ends the program unseen.
  ::signal(SIGPIPE, SIG_IGN);
  if (request.text) {
    bool given = false;
    return PrintEach(request,
                     [&](std::string_view& bytes, std::uint64_t&, std::optional<std::uint64_t>&) {
                       bytes = *request.text;
                       return !std::exchange(given, true);
                     });
  }
  InputLines lines(STDIN_FILENO);
  const int status = PrintEach(request, [&](std::string_view& bytes, std::uint64_t& offset,
                                            std::optional<std::uint64_t>& line) {
    const std::optional<std::string_view> next = lines.Next();
    if (!next) return false;
    bytes = *next;
    offset = lines.offset();
    line = lines.number();
    return true;
  });
  if (lines.error() == 0) return status;
  Complain(ErrorText(command_line::kCannotRead, lines.error()));
  return kFailed;
}

}  // namespace velunari
