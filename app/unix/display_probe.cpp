#include "display_probe.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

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

bool AllDigits(const QByteArray& text) {
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct XDisplay {
  QByteArray host;
  int number = 0;
};

// An X11 display name read as libxcb reads it: what comes before a last "/"
// names a protocol and is left aside, then the host, ":", the display's
// number and, after a ".", a screen's.
std::optional<XDisplay> ParseXDisplay(const QByteArray& name) {
  const QByteArray address = name.mid(name.lastIndexOf('/') + 1);
  const qsizetype colon = address.lastIndexOf(':');
  if (colon < 0) return std::nullopt;
  const QList<QByteArray> numbers = address.mid(colon + 1).split('.');
  if (numbers.size() > 2 || !std::all_of(numbers.begin(), numbers.end(), AllDigits)) {
    return std::nullopt;
  }
  bool fits = false;
  const int number = numbers.first().toInt(&fits);
  if (!fits) return std::nullopt;
  return XDisplay{address.left(colon), number};
}

}  // namespace

bool XServerAnswers(const QByteArray& display_name) {
  // (libxcb would read DISPLAY for an empty name.)
  if (display_name.isEmpty()) return false;
  const std::optional<XDisplay> display = ParseXDisplay(display_name);
  if (!display) return false;
  const QByteArray& host_name = display->host;
  const int number = display->number;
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
