#include "print_markup.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "command_line_options.h"
#include "complain.h"
#include "input_lines.h"
#include "localized_text.h"
#include "markup_output.h"
#include "no_memory_message.h"
#include "ordered_jobs.h"
#include "standard_streams.h"
#include "text_markup.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace velunari {
namespace {

constexpr int kFailed = 1;

// Ends the program once everything is written and said, its buffers (the
// input, a long line's text and markup, the threads' results) left for the
// kernel to take back with the process, which is faster than freeing them
// first: 1.5 to 3 ms of the 30 ms a line of 1,000,000 characters takes.
// The threads waiting for work end with it.
[[noreturn]] void EndWith(int status) {
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  // The leak check that the program's exit would run: the buffers are still
  // held by the printer, on this thread's stack.
  __lsan_do_leak_check();
#endif
  std::_Exit(status);
}
// Short lines go to the threads in batches of about this much text; a
// longer line goes alone, and a long gradient in pieces of this many
// characters, so that memory holds a few batches and pieces at a time.
constexpr std::size_t kBatchBytes = 128 << 10;
constexpr std::size_t kPieceCharacters = 16 << 10;

// A text that gives no markup: said in its place, with its number in the
// job's lines when it is a line of standard input, and such a line leaves
// an empty line there, so that line N of the output is still the markup of
// line N of the input.
void Fail(JobResult& result, std::optional<std::uint64_t> line, QString message) {
  result.complaints.emplace_back(line, std::move(message));
  if (line) result.markup.push_back('\n');
}

// A job's only text: the job's one line when it is a line of standard
// input (`line`), line 1 of it; no line for the arguments.
std::optional<std::uint64_t> OnlyText(JobResult& result, bool line) {
  result.lines = line ? 1 : 0;
  return line ? std::optional<std::uint64_t>(1) : std::nullopt;
}

// The markup of the texts, each followed by a line feed, in the request's
// encoding, made on several threads and written in order.
//
// A text whose markup finds no memory is said in its place like any other
// that gives none. Where memory runs out in handing a text
// over, the texts before it are written, then the message, and the writing
// ends. The markup's own failures are all for want of memory: a text too
// long (std::length_error), or, for Shift_JIS, ICU's converter, whose data
// is part of its library.
class Printer {
 public:
  explicit Printer(const MarkupRequest& request)
      : request_(request),
        encoding_(request.shift_jis ? Encoding::ShiftJis : Encoding::Utf8),
        output_(STDOUT_FILENO, encoding_),
        jobs_(output_) {}

  // The text of the arguments. False once the writing has ended, as for
  // each of the calls below.
  bool AddText(std::string_view bytes) {
    if (stopped_) return false;
    try {
      return AddAlone(bytes, false);
    } catch (const std::exception&) {
      return Stop();
    }
  }

  // Lines of standard input as InputLines::NextLines gives them, at most
  // kBatchBytes at a time but for one longer line, which goes alone. The
  // threads find the lines of a batch; this thread only copies it.
  bool AddLines(std::string_view lines) {
    if (stopped_) return false;
    try {
      if (lines.size() > kBatchBytes) return SendBatch() && AddAlone(WithoutLineEnd(lines), true);
      batch_.append(lines);
      return batch_.size() < kBatchBytes || SendBatch();
    } catch (const std::exception&) {
      return Stop();
    }
  }

  // A line too long for the memory left: said in its place.
  bool AddTooLong() {
    if (stopped_) return false;
    try {
      return SendBatch() && AddNoMemory(true);
    } catch (const std::exception&) {
      return Stop();
    }
  }

  // Writes the markup of every text so far, unless fd has more to read
  // first. False once the writing has ended.
  bool WriteUntilReadable(int fd) {
    if (stopped_) return false;
    try {
      return SendBatch() && jobs_.WriteUntilReadable(fd);
    } catch (const std::exception&) {
      return Stop();
    }
  }

  // The exit status, once every text is written.
  int Finish() {
    if (!stopped_) {
      try {
        if (SendBatch() && jobs_.Finish() && ::close(STDOUT_FILENO) == 0) {
          return jobs_.complained() ? kFailed : 0;
        }
      } catch (const std::exception&) {
        Stop();
      }
    }
    if (stopped_ || jobs_.out_of_memory()) return kFailed;  // said in its place
    Complain(WithSystemError(command_line::kCannotWrite,
                             output_.error() != 0 ? output_.error() : errno));
    return kFailed;
  }

 private:
  using Job = OrderedJobs::Job;

  // Memory ran out in handing a text over: what was handed over is
  // written, then the message, and the writing ends.
  bool Stop() {
    if (jobs_.Finish()) {
      SayNoMemory();
      stopped_ = true;
    }
    return false;
  }

  // The markup of one text, and its line feed, after what result holds.
  void Append(JobResult& result, std::string_view bytes, std::optional<std::uint64_t> line) const {
    const std::size_t at = result.markup.size();
    try {
      const TextMarkup text = MarkupOfText(request_, bytes);
      if (text.markup == nullptr) {
        Fail(result, line, text.error);
        return;
      }
      result.markup.resize(at + text.markup->Size(encoding_) + 1);
      text.markup->Write(encoding_, result.markup.data() + at);
      result.markup.back() = '\n';
    } catch (const std::exception&) {
      result.markup.resize(at);
      Fail(result, line, InUserLanguage(command_line::kNoMemory));
    }
  }

  bool SendBatch() {
    if (batch_.empty()) return true;
    auto batch = std::make_shared<std::string>();
    Job job = [this, batch](JobResult& result) {
      ForEachLine(*batch, [&](std::string_view line) { Append(result, line, ++result.lines); });
    };
    batch->swap(batch_);
    return jobs_.Add(std::move(job));
  }

  // A text that goes alone (the arguments, a line longer than a batch),
  // its markup made here; a long gradient's is written in pieces of its
  // characters. `line`: whether it is a line of standard input.
  bool AddAlone(std::string_view bytes, bool line) {
    std::shared_ptr<const MarkupSource> markup;
    QString failed;
    try {
      TextMarkup text = MarkupOfText(request_, bytes);
      failed = text.error;
      markup = std::move(text.markup);
    } catch (const std::exception&) {
      failed = InUserLanguage(command_line::kNoMemory);
    }
    if (markup == nullptr) {
      return jobs_.Add(
          [line, failed](JobResult& result) { Fail(result, OnlyText(result, line), failed); });
    }
    if (markup->characters() <= kPieceCharacters) {
      return jobs_.Add([this, markup, line](JobResult& result) {
        const std::optional<std::uint64_t> number = OnlyText(result, line);
        try {
          result.markup.resize(markup->Size(encoding_) + 1);
          markup->Write(encoding_, result.markup.data());
          result.markup.back() = '\n';
        } catch (const std::exception&) {
          result.markup.clear();
          Fail(result, number, InUserLanguage(command_line::kNoMemory));
        }
      });
    }
    return AddPieces(std::move(markup), line);
  }

  // A long gradient is written in pieces on the threads, with room made
  // first for every piece in the buffer it goes to, before any thread is
  // started for them: the threads' stacks then take only what the line
  // leaves. When that room is not there, the line is left out whole and
  // said in its place; once its first piece is written, the rest need no
  // more memory. (In Shift_JIS, a thread's converter may: a piece whose
  // thread finds none is made again on the calling thread, whose converter
  // has met every character of the line in measuring it.)
  bool AddPieces(std::shared_ptr<const MarkupSource> markup, bool line) {
    const std::size_t characters = markup->characters();
    const std::size_t count = (characters + kPieceCharacters - 1) / kPieceCharacters;
    std::vector<Job> pieces;
    std::vector<std::size_t> sizes;
    try {
      pieces.reserve(count);
      sizes.reserve(count);
      for (std::size_t piece = 0; piece < count; ++piece) {
        const std::size_t first = piece * kPieceCharacters + 1;
        const std::size_t length = std::min(kPieceCharacters, characters - first + 1);
        const bool last = piece + 1 == count;
        const std::size_t size = markup->PieceSize(encoding_, first, length) + (last ? 1 : 0);
        sizes.push_back(size);
        pieces.push_back([this, markup, first, length, last, size, line](JobResult& result) {
          result.markup.resize(size);
          markup->WritePiece(encoding_, first, length, result.markup.data());
          if (last) {
            result.markup.back() = '\n';
            OnlyText(result, line);
          }
        });
      }
    } catch (const std::exception&) {
      pieces.clear();
    }
    if (!jobs_.Finish()) return false;
    if (pieces.empty() || !jobs_.Reserve(sizes)) {
      pieces.clear();
      return AddNoMemory(line);
    }
    for (Job& piece : pieces) {
      if (!jobs_.Add(std::move(piece))) return false;
    }
    return true;
  }

  // A text said in its place to find no memory for its markup.
  bool AddNoMemory(bool line) {
    return jobs_.Add([line](JobResult& result) {
      Fail(result, OnlyText(result, line), InUserLanguage(command_line::kNoMemory));
    });
  }

  const MarkupRequest& request_;
  const Encoding encoding_;
  MarkupOutput output_;
  OrderedJobs jobs_;
  std::string batch_;
  bool stopped_ = false;
};

}  // namespace

void PrintMarkup(const MarkupRequest& request) {
  PrepareToPrint();
  // No memory even for the printer and its first block of input, or to
  // say what failed: the message alone.
  try {
    ChooseNoMemoryLanguage();
    Printer printer(request);
    if (request.text) {
      printer.AddText(*request.text);
      EndWith(printer.Finish());
    }
    // Lines typed at a terminal, or written one at a time by a program that
    // waits for their markup, are answered before the next is waited for.
    InputLines input(STDIN_FILENO, [&printer] { return printer.WriteUntilReadable(STDIN_FILENO); });
    while (const std::optional<std::string_view> lines = input.NextLines(kBatchBytes)) {
      const bool going = input.too_long() ? printer.AddTooLong() : printer.AddLines(*lines);
      if (!going) break;
    }
    const int status = printer.Finish();
    if (input.error() == 0) EndWith(status);
    Complain(WithSystemError(command_line::kCannotRead, input.error()));
    EndWith(kFailed);
  } catch (const std::exception&) {
    SayNoMemory();
  }
  EndWith(kFailed);
}

}  // namespace velunari
