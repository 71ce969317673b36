#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace velunari {

// Says on standard error what went wrong, after "velunari: " and the line
// of standard input it is about, if any.
void Complain(const QString& message, std::optional<std::uint64_t> line = std::nullopt);

}  // namespace velunari
