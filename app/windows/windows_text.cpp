#include "windows_text.h"

#include <algorithm>

namespace velunari {
namespace {

// Older consoles take no more than about 64 KB in one write.
constexpr std::size_t kConsoleWriteUnits = 8192;

}  // namespace

QString SystemErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) return QStringLiteral("error %1").arg(error);
  QString said = QString::fromWCharArray(text, length).trimmed();
  LocalFree(text);
  // The system's sentences end with a full stop; the program's messages add their own.
  if (said.endsWith(u'.') || said.endsWith(u'。')) said.chop(1);
  return said;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool WriteConsoleText(HANDLE console, const wchar_t* text, std::size_t length) {
  while (length > 0) {
    DWORD put = 0;
    const auto units = static_cast<DWORD>(std::min(length, kConsoleWriteUnits));
    if (!WriteConsoleW(console, text, units, &put, nullptr) || put == 0) return false;
    text += put;
    length -= put;
  }
  return true;
}

}  // namespace velunari
