#include "desktop_program.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "command_line_options.h"
#include "localized_text.h"
#include "text_markup.h"

namespace velunari {

int RunDesktopProgram(char* argv[]) {
  // This program's own file, whatever link or folder it was started by.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path program =
      (self.parent_path() / VELUNARI_DESKTOP_PROGRAM).lexically_normal();
  if (!error) {
    ::execv(program.c_str(), argv);
    error.assign(errno, std::generic_category());
  }
  Complain(WithSystemError(command_line::kCannotStartWindow, error.value())
               .arg(QString::fromStdString(program.string())));
  return 1;
}

}  // namespace velunari
