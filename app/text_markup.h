#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "command_line.h"
#include "markup_source.h"

namespace velunari {

// The markup the window's ＧＯ makes of one text given as bytes (an
// argument, a line of standard input) with the request's colours and
// options, or why there is none: the text is no UTF-8, or a link without
// "/m". The picture option counts, as in the window, only for an address
// that ends in JPG or GIF. Throws std::bad_alloc when there is no memory
// for it.
struct TextMarkup {
  std::shared_ptr<const MarkupSource> markup;
  QString error;  // in the user's language; empty when there is markup
};
TextMarkup MarkupOfText(const MarkupRequest& request, std::string_view bytes);

// Says on standard error what went wrong, after "velunari: " and the line
// of standard input it is about, if any.
void Complain(const QString& message, std::optional<std::uint64_t> line = std::nullopt);

}  // namespace velunari
