// What the Windows tests ask of Windows itself, as a Windows program would,
// through the system's own calls:
//   windows_probe clipboard FOLDER  each text format of the clipboard into a
//       file of FOLDER: unicode (CF_UNICODETEXT, UTF-16LE), text (CF_TEXT),
//       each without its terminating NUL, and locale (CF_LOCALE, four
//       hexadecimal digits); a format the clipboard lacks gives no file
//   windows_probe version FILE      the program's version resource and icon:
//       its product name, its file version, and the sizes of its first icon
//   windows_probe shortcut LINK     the program a shortcut (.lnk) starts
// Exit status 1 when Windows refuses what is asked, 2 for a usage error.
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool Save(const std::string& path, const void* bytes, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// A text format's memory, up to its first NUL of `unit` bytes.
bool SaveText(UINT format, std::size_t unit, const std::string& path) {
  HANDLE data = GetClipboardData(format);
  if (data == nullptr) return true;
  const auto* bytes = static_cast<const char*>(GlobalLock(data));
  if (bytes == nullptr) return false;
  const std::size_t capacity = GlobalSize(data);
  std::size_t size = 0;
  while (size + unit <= capacity && std::memcmp(bytes + size, "\0\0", unit) != 0) size += unit;
  const bool saved = Save(path, bytes, size);
  GlobalUnlock(data);
  return saved;
}

int Clipboard(const std::string& folder) {
  if (!OpenClipboard(nullptr)) {
    std::fprintf(stderr, "windows_probe: cannot open the clipboard (%lu)\n", GetLastError());
    return 1;
  }
  bool saved =
      SaveText(CF_UNICODETEXT, 2, folder + "/unicode") && SaveText(CF_TEXT, 1, folder + "/text");
  if (HANDLE data = GetClipboardData(CF_LOCALE)) {
    if (const auto* locale = static_cast<const LCID*>(GlobalLock(data))) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%04lX", static_cast<unsigned long>(*locale));
      saved = saved && Save(folder + "/locale", hex, std::strlen(hex));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return saved ? 0 : 1;
}

#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE width;  // 0 for 256
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bits;
  DWORD size;
  WORD id;
};
struct IconGroup {
  WORD reserved;
  WORD type;
  WORD count;
  IconGroupEntry entries[1];
};
#pragma pack(pop)

BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<LPWSTR*>(found) = name;
  return FALSE;
}

int Version(const char* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  std::vector<char> info(size);
  if (size == 0 || !GetFileVersionInfoA(file, 0, size, info.data())) return 1;
  char* product = nullptr;
  char* version = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), "\\StringFileInfo\\040904B0\\ProductName",
                      reinterpret_cast<void**>(&product), &length) ||
      !VerQueryValueA(info.data(), "\\StringFileInfo\\040904B0\\FileVersion",
                      reinterpret_cast<void**>(&version), &length)) {
    return 1;
  }
  std::printf("%s %s\nicon", product, version);
  HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // RT_GROUP_ICON, as a wide resource type.
  LPWSTR group_name = nullptr;
  EnumResourceNamesW(module, MAKEINTRESOURCEW(14), FirstName,
                     reinterpret_cast<LONG_PTR>(&group_name));
  HRSRC resource = group_name ? FindResourceW(module, group_name, MAKEINTRESOURCEW(14)) : nullptr;
  if (resource == nullptr) return 1;
  const auto* group = static_cast<const IconGroup*>(LockResource(LoadResource(module, resource)));
  for (WORD i = 0; i < group->count; ++i) {
    std::printf(" %d", group->entries[i].width == 0 ? 256 : group->entries[i].width);
  }
  std::printf("\n");
  return 0;
}

int Shortcut(const char* link) {
  CoInitialize(nullptr);
  IShellLinkW* shell_link = nullptr;
  IPersistFile* file = nullptr;
  wchar_t path[MAX_PATH];
  wchar_t target[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, link, -1, path, MAX_PATH);
  bool found =
      SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&shell_link))) &&
      SUCCEEDED(shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(path, STGM_READ)) &&
      SUCCEEDED(shell_link->GetPath(target, MAX_PATH, nullptr, 0));
  if (found) {
    char utf8[MAX_PATH * 3];
    WideCharToMultiByte(CP_UTF8, 0, target, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("%s\n", utf8);
  }
  if (file) file->Release();
  if (shell_link) shell_link->Release();
  CoUninitialize();
  return found ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string what = argc == 3 ? argv[1] : "";
  if (what == "clipboard") return Clipboard(argv[2]);
  if (what == "version") return Version(argv[2]);
  if (what == "shortcut") return Shortcut(argv[2]);
  std::fputs("usage: windows_probe clipboard FOLDER | version FILE | shortcut LINK\n", stderr);
  return 2;
}
