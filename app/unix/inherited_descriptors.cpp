/*
 * Cuts a process off from what its caller had open. Descriptors above standard error are closed in
 * the gaps between the kept ones, or one by one from /proc when a range fails. The standard three
 * are redirected separately.
 */
#include "inherited_descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velunari {
namespace {

// Closes the descriptors from `from` to `to`; a range with none is closed
// already.
bool CloseRange(unsigned from, unsigned to) { return from > to || ::close_range(from, to, 0) == 0; }

}  // namespace

int DescriptorNamedBy(const char* name) {
  const char* number = std::getenv(name);
  if (number == nullptr) return -1;
  char* end = nullptr;
  const long fd = std::strtol(number, &end, 10);
  // "7" gives 7; "", "7x" and "2" give -1.
  return end != number && *end == '\0' && fd > STDERR_FILENO && fd <= INT_MAX ? static_cast<int>(fd)
                                                                              : -1;
}

void CloseInheritedDescriptors(int kept) {
  // A connection to the compositor handed down for Qt to use, as a
  // compositor may start its clients.
  std::vector<int> keep{kept, DescriptorNamedBy("WAYLAND_SOCKET")};
  std::sort(keep.begin(), keep.end());
  unsigned from = STDERR_FILENO + 1;
  bool closed = true;
  for (const int fd : keep) {
    // Skips -1 (nothing to keep) and duplicates. Keeping 3 and 5 closes 4 alone, then everything
    // from 6.
    if (fd < static_cast<int>(from)) continue;
    closed = closed && CloseRange(from, static_cast<unsigned>(fd) - 1);
    from = static_cast<unsigned>(fd) + 1;
  }
  if (closed && CloseRange(from, UINT_MAX)) return;
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return;
  // Collected first and closed after the walk, since closing changes the folder being read; its
  // own descriptor is left to closedir.
  std::vector<int> open;
  while (const dirent* entry = ::readdir(folder)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;
    if (fd > STDERR_FILENO && fd != ::dirfd(folder) &&
        !std::binary_search(keep.begin(), keep.end(), fd)) {
      open.push_back(static_cast<int>(fd));
    }
  }
  ::closedir(folder);
  for (const int fd : open) ::close(fd);
}

void LeaveTheTerminal() {
  // Flushed before the redirection, or buffered text would go to /dev/null.
  std::fflush(nullptr);
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return;
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
  ::close(null);
}

}  // namespace velunari
