#include "print_markup.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "command_line_options.h"
#include "gradient_markup.h"
#include "input_lines.h"
#include "localized_text.h"
#include "markup_output.h"
#include "ordered_jobs.h"
#include "text_markup.h"

namespace velunari {
namespace {

constexpr int kFailed = 1;
// Short lines go to the threads in batches of about this much text; a
// longer line goes alone, and a long gradient in pieces of this many
// characters, so that memory holds a few batches and pieces at a time.
constexpr std::size_t kBatchBytes = 128 << 10;
constexpr std::size_t kPieceCharacters = 16 << 10;

QString ErrorText(const LocalizedText& message, int error) {
  return InUserLanguage(message).arg(QString::fromLocal8Bit(std::strerror(error)));
}

// A text as it was read: where it was, and its line number, if any.
struct Text {
  std::size_t begin;
  std::size_t size;
  std::uint64_t offset;
  std::optional<std::uint64_t> line;
};

// The markup of the texts, each followed by a line feed, in the request's
// encoding, made on several threads and written in order.
class Printer {
 public:
  explicit Printer(const MarkupRequest& request)
      : request_(request),
        encoding_(request.shift_jis ? Encoding::ShiftJis : Encoding::Utf8),
        output_(STDOUT_FILENO),
        jobs_(output_) {}

  // False once a write has failed.
  bool Add(std::string_view bytes, std::uint64_t offset, std::optional<std::uint64_t> line) {
    if (bytes.size() > kBatchBytes) return SendBatch() && AddLong(bytes, offset, line);
    batch_texts_.push_back({batch_.size(), bytes.size(), offset, line});
    batch_.append(bytes);
    return batch_.size() < kBatchBytes || SendBatch();
  }

  // The exit status, once every text is written.
  int Finish() {
    if (SendBatch() && jobs_.Finish() && ::close(STDOUT_FILENO) == 0) {
      return jobs_.complained() ? kFailed : 0;
    }
    Complain(ErrorText(command_line::kCannotWrite, output_.error() != 0 ? output_.error() : errno));
    return kFailed;
  }

 private:
  // The markup of one text, and its line feed, after what result holds.
  void Append(JobResult& result, std::string_view bytes, std::uint64_t offset,
              std::optional<std::uint64_t> line) const {
    // A text too large for the memory left is left out like any other that
    // gives no markup.
    try {
      const TextMarkup text = MarkupOfText(request_, bytes, offset);
      if (text.markup == nullptr) {
        result.complaints.emplace_back(line, text.error);
        return;
      }
      const std::size_t at = result.markup.size();
      result.markup.resize(at + text.markup->Size(encoding_) + 1);
      text.markup->Write(encoding_, result.markup.data() + at);
      result.markup.back() = '\n';
    } catch (const std::bad_alloc&) {
      result.complaints.emplace_back(line, InUserLanguage(command_line::kNoMemory));
    }
  }

  bool SendBatch() {
    if (batch_texts_.empty()) return true;
    auto batch = std::make_shared<const std::string>(std::move(batch_));
    auto texts = std::make_shared<const std::vector<Text>>(std::move(batch_texts_));
    batch_ = {};
    batch_texts_ = {};
    return jobs_.Add([this, batch, texts](JobResult& result) {
      for (const Text& text : *texts) {
        Append(result, std::string_view(*batch).substr(text.begin, text.size), text.offset,
               text.line);
      }
    });
  }

  // A long gradient is written in pieces, each on a thread of its own.
  bool AddLong(std::string_view bytes, std::uint64_t offset, std::optional<std::uint64_t> line) {
    std::shared_ptr<const MarkupSource> markup;
    JobResult failed;
    try {
      TextMarkup text = MarkupOfText(request_, bytes, offset);
      if (text.markup == nullptr) failed.complaints.emplace_back(line, text.error);
      markup = std::move(text.markup);
    } catch (const std::bad_alloc&) {
      failed.complaints.emplace_back(line, InUserLanguage(command_line::kNoMemory));
    }
    if (markup == nullptr) {
      return jobs_.Add([failed](JobResult& result) { result.complaints = failed.complaints; });
    }
    auto gradient = std::dynamic_pointer_cast<const GradientMarkupSource>(markup);
    const std::size_t characters = gradient ? gradient->characters() : 0;
    if (gradient == nullptr || characters <= kPieceCharacters) {
      return jobs_.Add([this, markup](JobResult& result) {
        result.markup.resize(markup->Size(encoding_) + 1);
        markup->Write(encoding_, result.markup.data());
        result.markup.back() = '\n';
      });
    }
    for (std::size_t first = 1; first <= characters; first += kPieceCharacters) {
      const std::size_t count = std::min(kPieceCharacters, characters - first + 1);
      const bool last = first + count > characters;
      const bool added = jobs_.Add([this, gradient, first, count, last](JobResult& result) {
        result.markup.resize(gradient->PieceSize(encoding_, first, count) + (last ? 1 : 0));
        gradient->WritePiece(encoding_, first, count, result.markup.data());
        if (last) result.markup.back() = '\n';
      });
      if (!added) return false;
    }
    return true;
  }

  const MarkupRequest& request_;
  const Encoding encoding_;
  MarkupOutput output_;
  OrderedJobs jobs_;
  std::string batch_;
  std::vector<Text> batch_texts_;
};

}  // namespace

int PrintMarkup(const MarkupRequest& request) {
  // A reader that has gone away is a write error to report, not a signal
  // that ends the program unseen.
  ::signal(SIGPIPE, SIG_IGN);
  Printer printer(request);
  if (request.text) {
    printer.Add(*request.text, 0, std::nullopt);
    return printer.Finish();
  }
  InputLines lines(STDIN_FILENO);
  while (const std::optional<std::string_view> line = lines.Next()) {
    if (!printer.Add(*line, lines.offset(), lines.number())) break;
  }
  const int status = printer.Finish();
  if (lines.error() == 0) return status;
  Complain(ErrorText(command_line::kCannotRead, lines.error()));
  return kFailed;
}

}  // namespace velunari
