/*
 * Starts the desktop program from this program's own folder, then blocks until it ends and hands
 * back its exit status. Console events arrive meanwhile on another thread, whose handler finds the
 * child's visible windows by the process id held in a global and posts each a close message. A
 * failed start is reported and gives 1.
 */
#include "desktop_program.h"

#include <string>

#include "command_line_options.h"
#include "complain.h"
#include "localized_text.h"
#include "windows_text.h"

namespace velunari {
namespace {

constexpr const wchar_t* kDesktopProgram = L"velunariw.exe";

DWORD desktop_program_id = 0;

// Closes the desktop program's windows, as their close boxes would.
BOOL CALLBACK CloseIfTheDesktopProgramsWindow(HWND window, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == desktop_program_id && IsWindowVisible(window)) {
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  return TRUE;
}

// Ctrl+C, Ctrl+Break, the console's close: this program goes on until the
// desktop program has closed its window and ended.
BOOL WINAPI OnConsoleEvent(DWORD) {
  EnumWindows(CloseIfTheDesktopProgramsWindow, 0);
  return TRUE;
}

std::wstring ThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A path that does not fit is cut and the buffer's full size returned, so only a smaller
    // length is a whole path; otherwise the buffer doubles, 260 to 520 and so on.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

int RunDesktopProgram(char*[]) {
  std::wstring program = ThisProgram();
  program.resize(program.find_last_of(L"\\/") + 1);
  program += kDesktopProgram;
  // A copy, because CreateProcessW may write into the command line it is given.
  std::wstring command_line = GetCommandLineW();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &started)) {
    const DWORD error = GetLastError();
    Complain(InUserLanguage(command_line::kCannotStartWindow)
                 .arg(QString::fromStdWString(program), SystemErrorText(error)));
    return 1;
  }
  CloseHandle(started.hThread);
  // Set before the handler is registered, which compares window owners with it.
  desktop_program_id = started.dwProcessId;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  WaitForSingleObject(started.hProcess, INFINITE);
  // Stays 1 if the exit status cannot be read.
  DWORD status = 1;
  GetExitCodeProcess(started.hProcess, &status);
  CloseHandle(started.hProcess);
  return static_cast<int>(status);
}

}  // namespace velunari
