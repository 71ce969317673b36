#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace velunari {

// UTF-16 text that knows its length before it is written, so that whoever
// keeps it (the clipboard) can have it written straight into a buffer of its
// own: long markup then exists only once.
class TextSource {
 public:
  virtual std::size_t size() const = 0;
  // Writes exactly size() units to out.
  virtual void WriteTo(char16_t* out) const = 0;

 protected:
  ~TextSource() = default;
};

// Text that already exists, as a source. It views the text: the text must
// outlive it.
class TextView final : public TextSource {
 public:
  explicit TextView(std::u16string_view text) : text_(text) {}

  std::size_t size() const override { return text_.size(); }
  void WriteTo(char16_t* out) const override { std::copy(text_.begin(), text_.end(), out); }

 private:
  std::u16string_view text_;
};

}  // namespace velunari
