# Wayland's client library, and the client code of a protocol made from its
# XML file by wayland-scanner at build time: for the program's copy on
# Wayland (clipboard/wayland/) and the tests' clients of the compositors.
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-scanner (libwayland-dev, libwayland-bin) is needed")
endif()

# The client header and code of the protocol in xml, appended to variable;
# both are written in the calling folder's build folder.
function(wayland_protocol_sources variable xml)
  get_filename_component(protocol ${xml} NAME_WE)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/${protocol}-client-protocol.h)
  set(code ${CMAKE_CURRENT_BINARY_DIR}/${protocol}-protocol.c)
  add_custom_command(OUTPUT ${header} COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
                     DEPENDS ${xml})
  add_custom_command(OUTPUT ${code} COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
                     DEPENDS ${xml})
  set(${variable} ${${variable}} ${header} ${code} PARENT_SCOPE)
endfunction()
