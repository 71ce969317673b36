#pragma once

namespace velunari {

// The encodings the markup is written in, one for each kind of reader.
enum class Encoding {
  // The markup's own 16-bit units, for readers that take a string (Qt's
  // QString): two bytes a unit, in the machine's byte order.
  Utf16,
  // Plain text on X11 and Wayland. A lone half of a surrogate pair, which
  // has no UTF-8 form, is written as "?".
  Utf8,
  // Windows code page 932, for programs that read the legacy Japanese form;
  // see code_page_932.h.
  ShiftJis,
  // X11's STRING and TEXT, Latin-1 by the X11 conventions: a byte a UTF-16
  // unit, "?" for every unit above U+00FF (so for every Japanese character).
  Latin1,
};

}  // namespace velunari
