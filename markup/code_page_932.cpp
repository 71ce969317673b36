#include "code_page_932.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace velunari {
namespace {

void ThrowOnFailure(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

// How many units at the start of text are ASCII. Eight at a time where the
// processor allows it: markup is mostly ASCII.
inline std::size_t AsciiPrefix(std::u16string_view text) {
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i non_ascii = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; at + 8 <= text.size(); at += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, non_ascii), _mm_setzero_si128());
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ascii));
    // Two mask bits a unit: the first clear bit marks the first non-ASCII.
    if (mask != 0xFFFF) return at + static_cast<std::size_t>(std::countr_one(mask)) / 2;
  }
#endif
  while (at < text.size() && text[at] < 0x80) ++at;
  return at;
}

// Writes a character the code page lacks, or a lone surrogate, as an HTML
// hexadecimal reference ("&#x1F600;"). ICU's own escape callback would do
// the same but silently drops the default-ignorable characters (joiners,
// variation selectors, tag characters, soft hyphen, bidi controls), which
// would break emoji sequences apart and lose what the user typed.
void EscapeAsReference(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                       UChar32 code_point, UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
  char reference[16];
  const int length =
      std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(code_point));
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, reference, length, 0, status);
}

// Writes ASCII units as the bytes they are.
inline char* NarrowAscii(std::u16string_view run, char* out) {
  std::size_t at = 0;
#if defined(__SSE2__)
  for (; at + 8 <= run.size(); at += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.data() + at));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(units, units));
  }
#endif
  for (; at < run.size(); ++at) out[at] = static_cast<char>(run[at]);
  return out + run.size();
}

// Adds up the size of the text in the code page.
struct Measure {
  std::size_t size = 0;
  void Ascii(std::u16string_view run) { size += run.size(); }
  void Bytes(const char*, std::size_t count) { size += count; }
};

// Writes the text in the code page.
struct Writing {
  char* out;
  void Ascii(std::u16string_view run) { out = NarrowAscii(run, out); }
  void Bytes(const char* bytes, std::size_t count) {
    std::memcpy(out, bytes, count);
    out += count;
  }
};

}  // namespace

namespace code_page_932 {

// Markup is mostly ASCII, with a few distinct other characters in between.
// ASCII is copied directly, as Windows keeps it (ICU's table alone would move
// the controls 0x1A, 0x1C and 0x7F), and each other code point is converted
// by ICU once and then looked up; only lone surrogates go to ICU every time.
// The code page is stateless, so a code point converts the same alone as in
// context. One encoder serves each thread for the program's life, so the
// table fills once.
class Encoder {
 public:
  Encoder() {
    UErrorCode status = U_ZERO_ERROR;
    // "windows-31j" is the table Windows uses; plain "ibm-943" differs in a
    // few places (backslash, wave dash).
    converter_.adoptInstead(ucnv_open("windows-31j", &status));
    ThrowOnFailure(status, "code page 932 converter");
    ucnv_setFromUCallBack(converter_.getAlias(), EscapeAsReference, nullptr, nullptr, nullptr,
                          &status);
    ThrowOnFailure(status, "code page 932 escape");
  }

  static Encoder& ForThisThread() {
    thread_local Encoder encoder;
    return encoder;
  }

  template <typename Sink>
  void Encode(std::u16string_view text, Sink& sink) {
    std::size_t at = 0;
    while (at < text.size()) {
      const char16_t unit = text[at];
      if (unit < 0x80) {
        const std::size_t run = AsciiPrefix(text.substr(at));
        sink.Ascii(text.substr(at, run));
        at += run;
      } else if (!U16_IS_SURROGATE(unit)) {
        Put(sink, Lookup(bmp_[unit], std::u16string_view(&unit, 1)));
        ++at;
      } else if (U16_IS_LEAD(unit) && at + 1 < text.size() && U16_IS_TRAIL(text[at + 1])) {
        const std::u16string_view pair = text.substr(at, 2);
        Put(sink, Lookup(supplementary_[U16_GET_SUPPLEMENTARY(pair[0], pair[1])], pair));
        at += 2;
      } else {
        const std::string& bytes = ConvertWithIcu(text.substr(at, 1));
        sink.Bytes(bytes.data(), bytes.size());
        ++at;
      }
    }
  }

 private:
  // A code point's bytes: one or two, or a reference of up to ten.
  struct Entry {
    bool known = false;
    std::uint8_t length = 0;
    std::array<char, 10> bytes{};
  };

  template <typename Sink>
  static void Put(Sink& sink, const Entry& entry) {
    sink.Bytes(entry.bytes.data(), entry.length);
  }

  const Entry& Lookup(Entry& entry, std::u16string_view code_point) {
    if (!entry.known) {
      const std::string& bytes = ConvertWithIcu(code_point);
      entry.known = true;
      entry.length = static_cast<std::uint8_t>(bytes.size());
      std::memcpy(entry.bytes.data(), bytes.data(), bytes.size());
    }
    return entry;
  }

  const std::string& ConvertWithIcu(std::u16string_view run) {
    // A reference takes at most ten bytes a code point.
    scratch_.resize(run.size() * 10 + 16);
    char* target = scratch_.data();
    const UChar* source = run.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter_.getAlias(), &target, scratch_.data() + scratch_.size(), &source,
                     run.data() + run.size(), nullptr, true, &status);
    ThrowOnFailure(status, "code page 932 conversion");
    scratch_.resize(static_cast<std::size_t>(target - scratch_.data()));
    return scratch_;
  }

  icu::LocalUConverterPointer converter_;
  std::vector<Entry> bmp_ = std::vector<Entry>(0x10000);
  std::unordered_map<char32_t, Entry> supplementary_;
  std::string scratch_;
};

std::size_t Size(std::u16string_view text) {
  Measure measure;
  Encoder::ForThisThread().Encode(text, measure);
  return measure.size;
}

char* Write(std::u16string_view text, char* out) { return Writer().Write(text, out); }

Writer::Writer() : encoder_(Encoder::ForThisThread()) {}

char* Writer::Write(std::u16string_view text, char* out) const {
  Writing writing{out};
  encoder_.Encode(text, writing);
  return writing.out;
}

}  // namespace code_page_932

std::string ToCodePage932(std::u16string_view text) {
  std::string bytes(code_page_932::Size(text), '\0');
  code_page_932::Write(text, bytes.data());
  return bytes;
}

}  // namespace velunari
