#include "print_markup.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "command_line_options.h"
#include "gradient_markup.h"
#include "input_lines.h"
#include "localized_text.h"
#include "markup_output.h"
#include "no_memory_message.h"
#include "ordered_jobs.h"
#include "standard_streams.h"
#include "text_markup.h"

namespace velunari {
namespace {

constexpr int kFailed = 1;
// Short lines go to the threads in batches of about this much text; a
// longer line goes alone, and a long gradient in pieces of this many
// characters, so that memory holds a few batches and pieces at a time.
constexpr std::size_t kBatchBytes = 128 << 10;
constexpr std::size_t kPieceCharacters = 16 << 10;

// A text as it was read: where it is in its batch, and its line number,
// if any.
struct Text {
  std::size_t begin;
  std::size_t size;
  std::optional<std::uint64_t> line;
};

// A text that gives no markup: said in its place, and a line of standard
// input leaves an empty line there, so that line N of the output is still
// the markup of line N of the input.
void Fail(JobResult& result, std::optional<std::uint64_t> line, QString message) {
  result.complaints.emplace_back(line, std::move(message));
  if (line) result.markup.push_back('\n');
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

  // False once the writing has ended.
  bool Add(std::string_view bytes, std::optional<std::uint64_t> line) {
    if (stopped_) return false;
    try {
      if (bytes.size() > kBatchBytes) return SendBatch() && AddLong(bytes, line);
      batch_texts_.push_back({batch_.size(), bytes.size(), line});
      batch_.append(bytes);
      return batch_.size() < kBatchBytes || SendBatch();
    } catch (const std::exception&) {
      return Stop();
    }
  }

  // A line too long for the memory left: said in its place.
  bool AddTooLong(std::uint64_t line) {
    if (stopped_) return false;
    try {
      return SendBatch() && AddNoMemory(line);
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
    if (batch_texts_.empty()) return true;
    auto batch = std::make_shared<std::string>();
    auto texts = std::make_shared<std::vector<Text>>();
    Job job = [this, batch, texts](JobResult& result) {
      for (const Text& text : *texts) {
        Append(result, std::string_view(*batch).substr(text.begin, text.size), text.line);
      }
    };
    batch->swap(batch_);
    texts->swap(batch_texts_);
    return jobs_.Add(std::move(job));
  }

  // A text longer than a batch goes alone, its markup made here; a long
  // gradient's is written in pieces.
  bool AddLong(std::string_view bytes, std::optional<std::uint64_t> line) {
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
      return jobs_.Add([line, failed](JobResult& result) { Fail(result, line, failed); });
    }
    auto gradient = std::dynamic_pointer_cast<const GradientMarkupSource>(markup);
    const std::size_t characters = gradient ? gradient->characters() : 0;
    if (gradient == nullptr || characters <= kPieceCharacters) {
      return jobs_.Add([this, markup, line](JobResult& result) {
        try {
          result.markup.resize(markup->Size(encoding_) + 1);
          markup->Write(encoding_, result.markup.data());
          result.markup.back() = '\n';
        } catch (const std::exception&) {
          result.markup.clear();
          Fail(result, line, InUserLanguage(command_line::kNoMemory));
        }
      });
    }
    return AddPieces(std::move(gradient), line);
  }

  // A long gradient is written in pieces on the threads, with room made
  // first for every piece in the buffer it goes to, before any thread is
  // started for them: the threads' stacks then take only what the line
  // leaves. When that room is not there, the line is left out whole and
  // said in its place; once its first piece is written, the rest need no
  // more memory. (In Shift_JIS, a thread's converter may: a piece whose
  // thread finds none is made again on the calling thread, whose converter
  // has met every character of the line in measuring it.)
  bool AddPieces(std::shared_ptr<const GradientMarkupSource> gradient,
                 std::optional<std::uint64_t> line) {
    const std::size_t characters = gradient->characters();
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
        const std::size_t size = gradient->PieceSize(encoding_, first, length) + (last ? 1 : 0);
        sizes.push_back(size);
        pieces.push_back([this, gradient, first, length, last, size](JobResult& result) {
          result.markup.resize(size);
          gradient->WritePiece(encoding_, first, length, result.markup.data());
          if (last) result.markup.back() = '\n';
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
  bool AddNoMemory(std::optional<std::uint64_t> line) {
    return jobs_.Add(
        [line](JobResult& result) { Fail(result, line, InUserLanguage(command_line::kNoMemory)); });
  }

  const MarkupRequest& request_;
  const Encoding encoding_;
  MarkupOutput output_;
  OrderedJobs jobs_;
  std::string batch_;
  std::vector<Text> batch_texts_;
  bool stopped_ = false;
};

}  // namespace

int PrintMarkup(const MarkupRequest& request) {
  PrepareToPrint();
  // No memory even for the printer and its first block of input, or to
  // say what failed: the message alone.
  try {
    ChooseNoMemoryLanguage();
    Printer printer(request);
    if (request.text) {
      printer.Add(*request.text, std::nullopt);
      return printer.Finish();
    }
    // Lines typed at a terminal, or written one at a time by a program that
    // waits for their markup, are answered before the next is waited for.
    InputLines lines(STDIN_FILENO, [&printer] { return printer.WriteUntilReadable(STDIN_FILENO); });
    while (const std::optional<std::string_view> line = lines.Next()) {
      const bool going = lines.too_long() ? printer.AddTooLong(lines.number())
                                          : printer.Add(*line, lines.number());
      if (!going) break;
    }
    const int status = printer.Finish();
    if (lines.error() == 0) return status;
    Complain(WithSystemError(command_line::kCannotRead, lines.error()));
    return kFailed;
  } catch (const std::exception&) {
    SayNoMemory();
    return kFailed;
  }
}

}  // namespace velunari
