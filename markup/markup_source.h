#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "encoding.h"

namespace velunari {

// Markup kept as what it is made of, and written in one of the encodings a
// reader can ask for only when that encoding is wanted. Each is measured
// first, so that it can be written straight into a buffer of exactly its
// size: a long markup then exists once in each encoding that was asked for,
// and in no other.
class MarkupSource {
 public:
  virtual ~MarkupSource() = default;

  // The size of the markup in bytes in that encoding (a UTF-16 unit takes
  // two). Throws std::runtime_error for Shift_JIS when there is no converter
  // for the code page.
  virtual std::size_t Size(Encoding encoding) const = 0;
  // Writes exactly Size(encoding) bytes. For UTF-16, out is the start of an
  // array of char16_t.
  virtual void Write(Encoding encoding, char* out) const = 0;

  // A writing of the markup in one encoding, carried on a part at a time, so
  // that its beginning can be handed on while the rest is still to come.
  class Writing {
   public:
    virtual ~Writing() = default;
    // Writes on until at least `bytes` bytes from the start are written, or
    // all of them, and gives how many are. Throws as Write does.
    virtual std::size_t WriteUpTo(std::size_t bytes) = 0;
  };
  // Starts writing into out, as Write does; nothing is written yet. The
  // source outlives the writing. Unless a source can write in parts, the
  // first part is the whole.
  virtual std::unique_ptr<Writing> StartWriting(Encoding encoding, char* out) const {
    return std::make_unique<WholeAtOnce>(*this, encoding, out);
  }

  // The markup in UTF-16, as a string: the whole gradient in one call
  // (GradientMarkup), and what tests compare. The program itself asks for
  // encodings written into buffers.
  std::u16string Utf16() const {
    std::u16string text(Size(Encoding::Utf16) / 2, u'\0');
    Write(Encoding::Utf16, reinterpret_cast<char*>(text.data()));
    return text;
  }

 private:
  class WholeAtOnce final : public Writing {
   public:
    WholeAtOnce(const MarkupSource& source, Encoding encoding, char* out)
        : source_(source), encoding_(encoding), out_(out) {}
    std::size_t WriteUpTo(std::size_t) override {
      if (!written_) {
        const std::size_t size = source_.Size(encoding_);
        source_.Write(encoding_, out_);
        written_ = size;
      }
      return *written_;
    }

   private:
    const MarkupSource& source_;
    Encoding encoding_;
    char* out_;
    std::optional<std::size_t> written_;
  };
};

}  // namespace velunari
