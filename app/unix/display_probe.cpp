#include "display_probe.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QtGlobal>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace velunari {
namespace {

bool Connects(int family, const sockaddr* address, socklen_t length) {
  const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  const bool connected = ::connect(socket, address, length) == 0;
  ::close(socket);
  return connected;
}

// A Unix socket at path, or in the abstract namespace under that name.
bool UnixSocketAnswers(const QByteArray& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t start = abstract ? 1 : 0;
  const auto size = static_cast<std::size_t>(path.size());
  if (start + size >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + start, path.constData(), size);
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + size);
  return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

bool TcpAnswers(const char* host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host, QByteArray::number(port).constData(), &hints, &found) != 0) return false;
  bool answers = false;
  for (const addrinfo* each = found; each != nullptr && !answers; each = each->ai_next) {
    answers = Connects(each->ai_family, each->ai_addr, each->ai_addrlen);
  }
  ::freeaddrinfo(found);
  return answers;
}

}  // namespace

bool XServerAnswers(const QByteArray& display_name) {
  // (libxcb would read DISPLAY for an empty name.)
  if (display_name.isEmpty()) return false;
  char* host = nullptr;
  int number = 0;
  if (xcb_parse_display(display_name.constData(), &host, &number, nullptr) == 0) return false;
  const QByteArray host_name(host);
  std::free(host);
  if (host_name.isEmpty() || host_name == "unix") {
    // Where libxcb connects: the abstract socket first, then the file.
    const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
    return UnixSocketAnswers(path, true) || UnixSocketAnswers(path, false);
  }
  constexpr int kFirstTcpPort = 6000;
  return TcpAnswers(host_name.constData(), kFirstTcpPort + number);
}

bool WaylandCompositorAnswers() {
  if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return true;
  QByteArray path = qgetenv("WAYLAND_DISPLAY");
  if (path.isEmpty()) path = "wayland-0";
  if (!path.startsWith('/')) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return false;
    path = runtime + '/' + path;
  }
  return UnixSocketAnswers(path, false);
}

}  // namespace velunari
