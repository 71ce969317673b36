#include "windows_clipboard.h"

#include <windows.h>

#include <QClipboard>
#include <QGuiApplication>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velunari {
namespace {

constexpr LCID kJapanese = 0x0411;
// How long another program may keep the clipboard open before a copy
// counts as refused.
constexpr int kOpenTries = 10;
constexpr DWORD kOpenPauseMs = 20;

// Movable global memory, as SetClipboardData takes it; freed unless the
// clipboard has taken it.
class GlobalMemory {
 public:
  explicit GlobalMemory(std::size_t size) : handle_(GlobalAlloc(GMEM_MOVEABLE, size)) {
    if (handle_ == nullptr) throw std::bad_alloc();
  }
  GlobalMemory(GlobalMemory&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GlobalMemory& operator=(GlobalMemory&&) = delete;
  ~GlobalMemory() {
    if (handle_ != nullptr) GlobalFree(handle_);
  }

  // Fills the memory through `write`, which is given its start.
  template <typename Write>
  void Fill(Write write) {
    char* start = static_cast<char*>(GlobalLock(handle_));
    if (start == nullptr) throw std::bad_alloc();
    try {
      write(start);
    } catch (...) {
      GlobalUnlock(handle_);
      throw;
    }
    GlobalUnlock(handle_);
  }

  // Hands the memory to the clipboard as `format`; true when it took it.
  bool HandOver(UINT format) {
    if (SetClipboardData(format, handle_) == nullptr) return false;
    handle_ = nullptr;
    return true;
  }

 private:
  HGLOBAL handle_;
};

// The markup in one encoding, with the terminating NUL the text formats
// have (a UTF-16 unit's worth of zeros for CF_UNICODETEXT).
GlobalMemory Rendered(const MarkupSource& markup, Encoding encoding, std::size_t terminator) {
  const std::size_t size = markup.Size(encoding);
  GlobalMemory memory(size + terminator);
  memory.Fill([&](char* out) {
    markup.Write(encoding, out);
    std::memset(out + size, 0, terminator);
  });
  return memory;
}

GlobalMemory Locale(LCID locale) {
  GlobalMemory memory(sizeof locale);
  memory.Fill([locale](char* out) { std::memcpy(out, &locale, sizeof locale); });
  return memory;
}

bool OpenClipboardOf(HWND owner) {
  for (int tries = 0; tries < kOpenTries; ++tries) {
    if (OpenClipboard(owner)) return true;
    Sleep(kOpenPauseMs);
  }
  return false;
}

}  // namespace

std::unique_ptr<WindowsClipboard> WindowsClipboard::ForThisSession() {
  if (QGuiApplication::platformName() != QLatin1String("windows")) return nullptr;
  HWND owner = CreateWindowExW(0, L"Message", L"Velunari clipboard", 0, 0, 0, 0, 0, HWND_MESSAGE,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  if (owner == nullptr) return nullptr;
  return std::unique_ptr<WindowsClipboard>(new WindowsClipboard(owner));
}

WindowsClipboard::WindowsClipboard(HWND owner) : owner_(owner) {
  // Qt listens to the clipboard's changes on Windows, any program's.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
      if (mode == QClipboard::Clipboard) emit Changed();
    });
  }
}

// The rendered formats stay with the system when their owner goes.
WindowsClipboard::~WindowsClipboard() { DestroyWindow(owner_); }

bool WindowsClipboard::ReplaceMarkup(std::shared_ptr<const MarkupSource> markup) {
  std::vector<std::pair<UINT, GlobalMemory>> formats;
  formats.emplace_back(CF_UNICODETEXT, Rendered(*markup, Encoding::Utf16, sizeof(char16_t)));
  try {
    formats.emplace_back(CF_TEXT, Rendered(*markup, Encoding::ShiftJis, 1));
  } catch (const std::runtime_error&) {
    // No code page 932 converter: Windows makes CF_TEXT from the Unicode
    // text itself, in the user's code page.
  }
  formats.emplace_back(CF_LOCALE, Locale(kJapanese));
  if (!OpenClipboardOf(owner_)) return false;
  bool taken = EmptyClipboard() != FALSE;
  for (auto& [format, memory] : formats) taken = taken && memory.HandOver(format);
  CloseClipboard();
  return taken && Owns();
}

bool WindowsClipboard::Owns() const { return GetClipboardOwner() == owner_; }

}  // namespace velunari
