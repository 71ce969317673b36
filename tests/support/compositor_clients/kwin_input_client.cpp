// Keys and windows of a headless kwin_wayland: keys through KDE's fake
// input interface, the windows as a task manager sees them through KDE's
// window management interface. kwin offers both only to a program whose
// desktop entry, for its exact path, lists them in X-KDE-Wayland-Interfaces.
// Runs for the whole test and takes its commands on standard input (see
// command_loop.h), and also:
//   window PID   the window of that process as JSON ({"app_id", "title",
//                "focused", "frame": [x, y, width, height]}, the frame with
//                kwin's decoration), or {} while it has none
//   pointer X Y  moves the pointer to X, Y of the screen
//   click        presses and releases the left button
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <list>
#include <sstream>
#include <string>

#include "command_loop.h"
#include "fake-input-client-protocol.h"
#include "key_strokes.h"
#include "plasma-window-management-client-protocol.h"
#include "wayland_connection.h"

namespace {

constexpr std::uint32_t kLeftShift = 42;
constexpr std::uint32_t kLeftButton = 0x110;  // BTN_LEFT

struct Window {
  org_kde_plasma_window* handle = nullptr;
  std::string app_id;
  std::string title;
  std::uint32_t pid = 0;
  std::uint32_t state = 0;
  int frame[4] = {0, 0, 0, 0};
  bool unmapped = false;
};

struct Kwin {
  wl_display* display = nullptr;
  org_kde_kwin_fake_input* input = nullptr;
  org_kde_plasma_window_management* window_management = nullptr;
  std::list<Window> windows;
};

std::string Json(const std::string& text) {
  std::string quoted = "\"";
  for (const char character : text) {
    if (character == '"' || character == '\\') {
      quoted += '\\';
      quoted += character;
    } else if (static_cast<unsigned char>(character) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", character);
      quoted += escaped;
    } else {
      quoted += character;
    }
  }
  return quoted + '"';
}

// One handler for every event of a window: only a few of them matter here.
int OnWindowEvent(const void*, void* proxy, std::uint32_t, const wl_message* message,
                  wl_argument* arguments) {
  auto* window = static_cast<Window*>(wl_proxy_get_user_data(static_cast<wl_proxy*>(proxy)));
  const std::string event = message->name;
  if (event == "title_changed") window->title = arguments[0].s;
  if (event == "app_id_changed") window->app_id = arguments[0].s;
  if (event == "pid_changed") window->pid = arguments[0].u;
  if (event == "state_changed") window->state = arguments[0].u;
  if (event == "unmapped") window->unmapped = true;
  if (event == "geometry") {
    window->frame[0] = arguments[0].i;
    window->frame[1] = arguments[1].i;
    window->frame[2] = static_cast<int>(arguments[2].u);
    window->frame[3] = static_cast<int>(arguments[3].u);
  }
  return 0;
}

int OnWindowManagementEvent(const void*, void* proxy, std::uint32_t, const wl_message* message,
                            wl_argument* arguments) {
  auto* kwin = static_cast<Kwin*>(wl_proxy_get_user_data(static_cast<wl_proxy*>(proxy)));
  if (std::strcmp(message->name, "window_with_uuid") != 0) return 0;
  Window& window = kwin->windows.emplace_back();
  window.handle =
      org_kde_plasma_window_management_get_window_by_uuid(kwin->window_management, arguments[1].s);
  wl_proxy_add_dispatcher(reinterpret_cast<wl_proxy*>(window.handle), OnWindowEvent, nullptr,
                          &window);
  return 0;
}

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  auto* kwin = static_cast<Kwin*>(data);
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
    kwin->input = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
  }
  // Windows are announced by their uuid from version 13 on.
  if (std::strcmp(interface, org_kde_plasma_window_management_interface.name) == 0 &&
      version >= 13) {
    kwin->window_management = static_cast<org_kde_plasma_window_management*>(
        wl_registry_bind(registry, name, &org_kde_plasma_window_management_interface, 13));
    wl_proxy_add_dispatcher(reinterpret_cast<wl_proxy*>(kwin->window_management),
                            OnWindowManagementEvent, nullptr, kwin);
  }
}

void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

bool Send(Kwin& kwin, const std::vector<velunari::e2e::KeyStroke>& keys) {
  for (const velunari::e2e::KeyStroke& key : keys) {
    org_kde_kwin_fake_input_keyboard_key(
        kwin.input, key.code,
        key.pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
  }
  // Answered once kwin has handled them.
  return wl_display_roundtrip(kwin.display) >= 0;
}

std::string Pointer(Kwin& kwin, const std::string& command) {
  std::istringstream words(command);
  std::string verb;
  double x = 0;
  double y = 0;
  words >> verb;
  if (verb == "pointer") {
    if (!(words >> x >> y)) return "error pointer needs X and Y";
    org_kde_kwin_fake_input_pointer_motion_absolute(kwin.input, wl_fixed_from_double(x),
                                                    wl_fixed_from_double(y));
  } else {
    for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
      org_kde_kwin_fake_input_button(kwin.input, kLeftButton, state);
    }
  }
  return wl_display_roundtrip(kwin.display) >= 0 ? "ok" : "error kwin closed the connection";
}

std::string DescribeWindow(Kwin& kwin, std::uint32_t pid) {
  // New windows, then their first state.
  if (wl_display_roundtrip(kwin.display) < 0 || wl_display_roundtrip(kwin.display) < 0) {
    return "error kwin closed the connection";
  }
  for (const Window& window : kwin.windows) {
    if (window.unmapped || window.pid != pid) continue;
    const bool active = (window.state & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE) != 0;
    return "{\"app_id\": " + Json(window.app_id) + ", \"title\": " + Json(window.title) +
           ", \"focused\": " + (active ? "true" : "false") + ", \"frame\": [" +
           std::to_string(window.frame[0]) + ", " + std::to_string(window.frame[1]) + ", " +
           std::to_string(window.frame[2]) + ", " + std::to_string(window.frame[3]) + "]}";
  }
  return "{}";
}

}  // namespace

int main() {
  using velunari::e2e::Fail;
  const velunari::e2e::KeyStrokes strokes;
  Kwin kwin;
  const wl_registry_listener listener{OnGlobal, OnGlobalRemoved};
  if (const auto status = velunari::e2e::Connect(strokes, listener, &kwin, kwin.display)) {
    return *status;
  }
  if (kwin.input == nullptr || kwin.window_management == nullptr) {
    return Fail(
        "kwin offers no fake input or window management to this program: no desktop entry "
        "lists them for its path");
  }
  org_kde_kwin_fake_input_authenticate(kwin.input, "Velunari tests", "drive the program");
  // A harmless first key, as on the other compositors.
  if (!Send(kwin, {{kLeftShift, true}, {kLeftShift, false}})) return Fail("kwin took no keys");
  std::cout << "ready" << std::endl;

  velunari::e2e::AnswerCommands(
      strokes, [&kwin](const auto& keys) { return Send(kwin, keys); },
      [&kwin](const std::string& command) -> std::string {
        if (command.rfind("pointer ", 0) == 0 || command == "click") return Pointer(kwin, command);
        if (command.rfind("window ", 0) == 0) {
          return DescribeWindow(
              kwin, static_cast<std::uint32_t>(std::strtoul(command.c_str() + 7, nullptr, 10)));
        }
        return "error unknown command: " + command;
      });
  wl_display_disconnect(kwin.display);
  return 0;
}
