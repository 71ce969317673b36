/*
 * Runs the server in the calling process, with a ready callback that does nothing.
 */
#include "detached_server.h"

#include <cstdio>
#include <cstdlib>

namespace velunari {

int RunDetached(const std::function<int(const std::function<void()>& ready)>& serve) {
  return serve([] {});
}

void EndServing(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace velunari
