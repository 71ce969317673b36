#include "plain_markup.h"

#include <type_traits>

#include "encoding_writers.h"

namespace velunari {

std::size_t PlainMarkup::Size(Encoding encoding) const {
  return encoding_writers::WithWriter(encoding, [&](const auto& writer) {
    return writer.Units(markup_) * sizeof(typename std::decay_t<decltype(writer)>::Unit);
  });
}

void PlainMarkup::Write(Encoding encoding, char* out) const {
  encoding_writers::WithWriter(encoding, [&](const auto& writer) {
    using Unit = typename std::decay_t<decltype(writer)>::Unit;
    writer.Write(markup_, reinterpret_cast<Unit*>(out));
  });
}

}  // namespace velunari
