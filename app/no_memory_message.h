#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace velunari {

// Picks the language of the message below for when there is no memory to
// read the locale: call it while there is.
void ChooseNoMemoryLanguage();

// Says on standard error that there is not enough memory for the markup,
// as Complain says it (after the line it is about, if any); where even
// that finds no memory, as it stands in the program, without the line.
void SayNoMemory(std::optional<std::uint64_t> line = std::nullopt) noexcept;

// Complain, or, when there is no memory to say it, SayNoMemory.
void SayOrNoMemory(const QString& message, std::optional<std::uint64_t> line) noexcept;

}  // namespace velunari
