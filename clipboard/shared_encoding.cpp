#include "shared_encoding.h"

#include <limits>
#include <stdexcept>

namespace velunari {

SharedEncoding::SharedEncoding(std::shared_ptr<const MarkupSource> markup, Encoding encoding)
    : markup_(std::move(markup)),
      bytes_(static_cast<qsizetype>(markup_->Size(encoding)), Qt::Uninitialized),
      // Writes only into the buffer, which is this one's alone until whole:
      // nothing shares it, so taking its data does not copy it.
      writing_(markup_->StartWriting(encoding, bytes_.data())) {}

std::size_t SharedEncoding::WriteUpTo(std::size_t bytes) {
  if (failed_) throw std::runtime_error("the markup could not be written");
  if (writing_ == nullptr || bytes <= written_) return written_;
  try {
    written_ = writing_->WriteUpTo(bytes);
  } catch (...) {
    failed_ = true;
    writing_.reset();
    throw;
  }
  if (written_ == size()) writing_.reset();
  return written_;
}

const QByteArray& SharedEncoding::Whole() {
  WriteUpTo(std::numeric_limits<std::size_t>::max());
  return bytes_;
}

}  // namespace velunari
