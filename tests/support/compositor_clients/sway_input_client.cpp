// Keys and the pointer of a headless sway, through the virtual keyboard and
// pointer protocols of wlroots: one keyboard for the whole test, with the
// standard US layout (wtype's keyboards bring a layout of their own, which
// fcitx5 does not convert, and vanish after each run, which makes IBus
// commit what was pending). Runs for the whole test and takes its commands on
// standard input (see command_loop.h), and also:
//   pointer X Y W H  moves the pointer to X, Y of a layout W × H
//   click            presses and releases the left button
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "command_loop.h"
#include "key_strokes.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wayland_connection.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

constexpr std::uint32_t kLeftShift = 42;
constexpr std::uint32_t kLeftButton = 0x110;  // BTN_LEFT
constexpr std::uint32_t kXkbCodeOffset = 8;

struct Sway {
  wl_display* display = nullptr;
  wl_seat* seat = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
  zwlr_virtual_pointer_manager_v1* pointers = nullptr;
  zwp_virtual_keyboard_v1* keyboard = nullptr;
  zwlr_virtual_pointer_v1* pointer = nullptr;
  xkb_state* state = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  auto* sway = static_cast<Sway*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && sway->seat == nullptr) {
    sway->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    sway->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    sway->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}

void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

std::uint32_t Now() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// The compositor takes the layout from a file this program hands it.
bool HandOverKeymap(Sway& sway, xkb_keymap* keymap) {
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  if (text == nullptr) return false;
  const std::size_t size = std::strlen(text) + 1;
  const int file = memfd_create("velunari-keymap", MFD_CLOEXEC);
  const bool written = file >= 0 && write(file, text, size) == static_cast<ssize_t>(size);
  std::free(text);
  if (written) {
    zwp_virtual_keyboard_v1_keymap(sway.keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, file,
                                   static_cast<std::uint32_t>(size));
  }
  if (file >= 0) close(file);
  return written;
}

// wlroots leaves the modifiers of a virtual keyboard to its client.
bool Send(Sway& sway, const std::vector<velunari::e2e::KeyStroke>& keys) {
  for (const velunari::e2e::KeyStroke& key : keys) {
    zwp_virtual_keyboard_v1_key(
        sway.keyboard, Now(), key.code,
        key.pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    xkb_state_update_key(sway.state, key.code + kXkbCodeOffset,
                         key.pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
    zwp_virtual_keyboard_v1_modifiers(
        sway.keyboard, xkb_state_serialize_mods(sway.state, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(sway.state, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(sway.state, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(sway.state, XKB_STATE_LAYOUT_EFFECTIVE));
  }
  // Answered once sway has handled them.
  return wl_display_roundtrip(sway.display) >= 0;
}

std::string Pointer(Sway& sway, const std::string& command) {
  std::istringstream words(command);
  std::string verb;
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  words >> verb;
  if (verb == "pointer") {
    if (!(words >> x >> y >> width >> height)) return "error pointer needs X Y W H";
    zwlr_virtual_pointer_v1_motion_absolute(sway.pointer, Now(), x, y, width, height);
    zwlr_virtual_pointer_v1_frame(sway.pointer);
  } else {
    for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
      zwlr_virtual_pointer_v1_button(sway.pointer, Now(), kLeftButton, state);
      zwlr_virtual_pointer_v1_frame(sway.pointer);
    }
  }
  return wl_display_roundtrip(sway.display) >= 0 ? "ok" : "error sway closed the connection";
}

}  // namespace

int main() {
  using velunari::e2e::Fail;
  const velunari::e2e::KeyStrokes strokes;
  Sway sway;
  const wl_registry_listener listener{OnGlobal, OnGlobalRemoved};
  if (const auto status = velunari::e2e::Connect(strokes, listener, &sway, sway.display)) {
    return *status;
  }
  if (sway.seat == nullptr || sway.keyboards == nullptr || sway.pointers == nullptr) {
    return Fail("the compositor offers no seat, virtual keyboard or virtual pointer");
  }
  sway.keyboard =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(sway.keyboards, sway.seat);
  sway.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(sway.pointers, sway.seat);
  sway.state = xkb_state_new(strokes.keymap());
  if (sway.state == nullptr || !HandOverKeymap(sway, strokes.keymap())) {
    return Fail("could not hand the keymap over");
  }
  // A harmless first key, as on the other compositors.
  if (!Send(sway, {{kLeftShift, true}, {kLeftShift, false}})) return Fail("sway took no keys");
  std::cout << "ready" << std::endl;

  velunari::e2e::AnswerCommands(
      strokes, [&sway](const auto& keys) { return Send(sway, keys); },
      [&sway](const std::string& command) -> std::string {
        if (command.rfind("pointer ", 0) == 0 || command == "click") return Pointer(sway, command);
        return "error unknown command: " + command;
      });
  xkb_state_unref(sway.state);
  wl_display_disconnect(sway.display);
  return 0;
}
