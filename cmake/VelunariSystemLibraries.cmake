# The system's libraries the build speaks to directly, found once here, in
# the top folder, so that every folder below sees them and none is imported
# globally: ICU for the core; on Unix fontconfig, which the window's program
# loads while Qt starts; libxcb with XFixes for the program's X11 code (and the
# tests and benchmarks that speak X11 too); Wayland's client library and
# scanner for the copy through data control and the tests' clients of the
# compositors.
find_package(ICU REQUIRED COMPONENTS uc data)
# The fuzz build makes the core alone.
if(VELUNARI_FUZZ)
  return()
endif()
if(on_unix)
  find_package(Fontconfig REQUIRED)
endif()

set(wayland_wanted ${VELUNARI_WAYLAND})
if(BUILD_TESTING AND on_unix)
  set(wayland_wanted ON)
endif()
if(VELUNARI_X11 OR wayland_wanted)
  find_package(PkgConfig REQUIRED)
endif()
if(VELUNARI_X11)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
  pkg_check_modules(XCB_XFIXES REQUIRED IMPORTED_TARGET xcb-xfixes)
endif()
if(wayland_wanted)
  include(VelunariWaylandProtocol)
endif()
