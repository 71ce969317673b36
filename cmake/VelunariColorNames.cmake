# Qt's colour names, which the build writes into the program and into the
# bash completion by running app/color_names.cpp with Qt's QColor. The
# build runs it where it builds: cross-compiled, the program is built once
# more for the machine that builds, with that machine's Qt
# (cmake/host_tools/), and no program of the target is run.
#   VELUNARI_COLOR_NAMES         the command to run
#   VELUNARI_COLOR_NAMES_TARGET  the target that builds it
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(host_tools ${PROJECT_BINARY_DIR}/host_tools)
  ExternalProject_Add(velunari_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/host_tools
    BINARY_DIR ${host_tools}
    CMAKE_ARGS -DVELUNARI_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release
    BUILD_BYPRODUCTS ${host_tools}/velunari_color_names
    INSTALL_COMMAND "")
  set(VELUNARI_COLOR_NAMES ${host_tools}/velunari_color_names)
  set(VELUNARI_COLOR_NAMES_TARGET velunari_host_tools)
else()
  add_executable(velunari_color_names app/color_names.cpp)
  target_link_libraries(velunari_color_names PRIVATE velunari::build_options Qt6::Gui)
  set(VELUNARI_COLOR_NAMES $<TARGET_FILE:velunari_color_names>)
  set(VELUNARI_COLOR_NAMES_TARGET velunari_color_names)
endif()
