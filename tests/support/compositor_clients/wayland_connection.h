#pragma once

#include <wayland-client.h>

#include <iostream>
#include <optional>
#include <string>

#include "key_strokes.h"

namespace velunari::e2e {

// Says why the client cannot run, as its only line, and gives the status to
// end with.
inline int Fail(const std::string& why) {
  std::cout << "error " << why << std::endl;
  return 1;
}

// What a client needs first: the keys of the US layout, and a connection to
// the compositor named by WAYLAND_DISPLAY, which hands every global it
// offers to listener.global, with data. When one is missing: the status to
// end with, having said why.
inline std::optional<int> Connect(const KeyStrokes& strokes, const wl_registry_listener& listener,
                                  void* data, wl_display*& display) {
  if (!strokes.ok()) return Fail("xkbcommon has no US keymap");
  display = wl_display_connect(nullptr);
  if (display == nullptr) return Fail("no Wayland display to connect to");
  wl_registry_add_listener(wl_display_get_registry(display), &listener, data);
  wl_display_roundtrip(display);
  return std::nullopt;
}

}  // namespace velunari::e2e
