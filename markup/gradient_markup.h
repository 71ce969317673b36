#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "color_value.h"
#include "markup_source.h"

namespace velunari {

// Every character of text in its own FONT tag, the colours running from
// start to end; with heart_wanted, closed by a heart in the last colour.
//
// It keeps the text and the colours and writes the markup from them in
// whichever encoding is asked for. The tags are ASCII, the same in every
// encoding; only the characters are converted, and the heart's character is
// the one each encoding carries (encoding_writers.h): ♥ (U+2665) in UTF-16
// and UTF-8, which today's pages draw as a heart ("?" in Latin-1, which
// lacks it), and the byte 0xA9 in Shift_JIS, which the Symbol face of older
// systems draws as one.
class GradientMarkupSource final : public MarkupSource {
 public:
  GradientMarkupSource(std::u16string text, ColorValue start, ColorValue end, bool heart_wanted);

  std::size_t Size(Encoding encoding) const override;
  void Write(Encoding encoding, char* out) const override;
  // Writes a character at a time, with its tags.
  std::unique_ptr<Writing> StartWriting(Encoding encoding, char* out) const override;

  // The markup in pieces, for writing a long one a piece at a time or on
  // several threads: the tags of `count` characters from the one at
  // `first` (counted from 1), as they stand in the whole markup, and the
  // heart when the piece ends with the last character (or is the piece of
  // no characters from the first, for an empty text). Pieces that follow
  // one another make up the whole markup.
  std::size_t PieceSize(Encoding encoding, std::size_t first, std::size_t count) const;
  void WritePiece(Encoding encoding, std::size_t first, std::size_t count, char* out) const;

  // How many characters the text has.
  std::size_t characters() const { return ends_.size(); }
  // The text of the character at `position`, counted from 1.
  std::u16string_view Character(std::size_t position) const;
  // The UTF-16 markup of the first `count` characters (of all, when there
  // are fewer) as it begins the whole markup, each in the colour the whole
  // text gives it; the heart is not part of it. When `character` is given,
  // it writes each character instead (to escape it for display, say).
  std::u16string Head(
      std::size_t count,
      const std::function<std::u16string(std::u16string_view)>& character = {}) const;
  // The closing heart tag in UTF-16, or nothing.
  std::u16string heart() const;

 private:
  // A piece through one encoding's writer, a part at a time.
  template <typename Writer>
  class EncodingWriting;
  // The piece's text, and whether it takes the heart.
  std::u16string_view PieceText(std::size_t first, std::size_t count) const;
  bool PieceHasHeart(std::size_t first, std::size_t count) const;
  // The size of everything in a piece but the text itself: the tags, the
  // heart's tag.
  std::size_t TagsSize(std::size_t count, bool heart) const;
  // The heart's six colour digits, or none when the text has no characters.
  std::string HeartColor() const;

  std::u16string text_;
  ChannelSet first_;
  ChannelSet last_;
  std::vector<std::int32_t> ends_;  // where each character ends
  bool heart_wanted_ = false;
  // Each encoding's size, measured when first asked for (a pass over the
  // text for most), indexed by Encoding.
  mutable std::array<std::optional<std::size_t>, kEncodingCount> sizes_;
};

// The UTF-16 markup, made in one call. The program writes each encoding
// through GradientMarkupSource as far as its readers ask; this is the
// gradient as it is defined, whole, which the tests, the benchmarks and the
// fuzz target hold those writers to.
std::u16string GradientMarkup(std::u16string_view text, ColorValue start, ColorValue end,
                              bool heart_wanted);

// The closing heart in UTF-16 in the given colour text (six digits, or empty
// when the text had no characters).
std::u16string HeartTag(std::u16string_view color_text);

}  // namespace velunari
