#include "standard_streams.h"

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "windows_text.h"

// The streams' handles are used as the system gives them, never through
// the C run time's text mode, which would turn "\n" into "\r\n" and end the
// input at the byte 0x1A: the markup's bytes go in and out as they are. A
// console is the one exception: it takes characters, and gives them.
namespace velunari {
namespace {

// What one read or write hands over at most.
constexpr std::size_t kMaxTransfer = 1 << 30;
// How many characters one read from a console takes at most.
constexpr DWORD kConsoleReadUnits = 4096;
constexpr wchar_t kConsoleEnd = 0x1A;  // Ctrl+Z at the start of a line

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool Valid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

void SetErrnoFrom(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      errno = EPIPE;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_INVALID_HANDLE:
      errno = EBADF;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      errno = ENOMEM;
      break;
    default:
      errno = EIO;
  }
}

// What is typed at a console, in UTF-8: a line at a time, once Enter is
// pressed (its "\r\n" with it); Ctrl+Z at the start of a line ends it.
std::ptrdiff_t ReadConsoleText(HANDLE console, char* out, std::size_t size) {
  // A UTF-16 unit takes up to three bytes of UTF-8; a surrogate pair, four.
  wchar_t units[kConsoleReadUnits + 1];
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size / 3, kConsoleReadUnits));
  DWORD got = 0;
  if (wanted == 0 || !ReadConsoleW(console, units, wanted, &got, nullptr)) {
    SetErrnoFrom(GetLastError());
    return -1;
  }
  // A pair's second half comes with it.
  if (got > 0 && IS_HIGH_SURROGATE(units[got - 1])) {
    DWORD low = 0;
    if (ReadConsoleW(console, units + got, 1, &low, nullptr)) got += low;
  }
  if (got == 0 || units[0] == kConsoleEnd) return 0;
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, units, static_cast<int>(got), out,
                          static_cast<int>(std::min<std::size_t>(size, INT_MAX)), nullptr, nullptr);
  if (bytes <= 0) {
    SetErrnoFrom(GetLastError());
    return -1;
  }
  return bytes;
}

// UTF-8 to a console as its characters: as much as ends on a character's
// boundary, up to a piece's worth. Returns the bytes written.
std::ptrdiff_t WriteConsoleUtf8(HANDLE console, std::string_view bytes) {
  constexpr std::size_t kPiece = 1 << 16;
  std::size_t size = std::min(bytes.size(), kPiece);
  if (size < bytes.size()) {
    while (size > 0 && (static_cast<unsigned char>(bytes[size]) & 0xC0) == 0x80) --size;
    if (size == 0) size = std::min(bytes.size(), kPiece);
  }
  std::wstring text(size, L'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(size),
                                        text.data(), static_cast<int>(text.size()));
  if (units < 0 || !WriteConsoleText(console, text.data(), static_cast<std::size_t>(units))) {
    SetErrnoFrom(GetLastError());
    return -1;
  }
  return static_cast<std::ptrdiff_t>(size);
}

bool WriteWhole(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer)),
                   &put, nullptr)) {
      return false;
    }
    bytes.remove_prefix(put);
  }
  return true;
}

}  // namespace

// Nothing to do: a closed pipe is a write error (ERROR_NO_DATA) on Windows.
void PrepareToPrint() {}

std::ptrdiff_t ReadInput(int fd, char* out, std::size_t size) {
  const HANDLE handle = HandleOf(fd);
  if (!Valid(handle)) {
    errno = EBADF;
    return -1;
  }
  if (IsConsole(handle)) return ReadConsoleText(handle, out, size);
  DWORD got = 0;
  if (ReadFile(handle, out, static_cast<DWORD>(std::min(size, kMaxTransfer)), &got, nullptr)) {
    return got;
  }
  const DWORD error = GetLastError();
  // A pipe whose writer has closed it has come to its end.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  SetErrnoFrom(error);
  return -1;
}

// Windows has no wait for an anonymous pipe or a console to become
// readable: given any time at all, a read waits for it itself.
bool InputReadable(int fd, int timeout_ms) {
  if (timeout_ms != 0) return true;
  const HANDLE handle = HandleOf(fd);
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return true;
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      // A pipe whose writer has gone has its end to read.
      return !PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0;
    }
    default:  // a console: the user is typing the next line
      return false;
  }
}

std::ptrdiff_t WriteOutput(int fd, std::string_view bytes, bool utf8_text) {
  const HANDLE handle = HandleOf(fd);
  if (!Valid(handle)) {
    errno = EBADF;
    return -1;
  }
  if (utf8_text && IsConsole(handle)) return WriteConsoleUtf8(handle, bytes);
  DWORD put = 0;
  if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer)),
                 &put, nullptr)) {
    SetErrnoFrom(GetLastError());
    return -1;
  }
  return put;
}

void PrintText(std::FILE* stream, const QString& text) {
  std::fflush(stream);
  const HANDLE handle = HandleOf(_fileno(stream));
  if (!Valid(handle)) return;  // a program of the window has none
  if (IsConsole(handle)) {
    WriteConsoleText(handle, reinterpret_cast<const wchar_t*>(text.utf16()),
                     static_cast<std::size_t>(text.size()));
  } else {
    WriteWhole(handle, text.toUtf8().toStdString());
  }
}

void PrintErrorWithoutMemory(const char* utf8) noexcept {
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  if (!Valid(handle)) return;
  const std::string_view bytes(utf8);
  if (IsConsole(handle)) {
    wchar_t text[512];
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                          text, static_cast<int>(std::size(text)));
    if (units > 0) WriteConsoleText(handle, text, static_cast<std::size_t>(units));
    return;
  }
  WriteWhole(handle, bytes);
}

// No wait that a thread can end on Windows' pipes and consoles.
InputWait::InputWait() = default;
InputWait::~InputWait() = default;
InputWait::Ended InputWait::Until(int) { return Ended::kFailed; }
void InputWait::Wake() {}

}  // namespace velunari
