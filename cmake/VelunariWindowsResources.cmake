# The program's icon for Windows, an .ico of 16 to 256 pixels made from the
# project's own icons (the 32-pixel one of ui/icons, from which 24 and 16
# are scaled down; 64, 128 and 256 from packaging/icons, 48 scaled from 64)
# by ImageMagick, and the resources that carry it and the version.
set(icons ${PROJECT_SOURCE_DIR}/packaging/icons)
set(icon_32 ${PROJECT_SOURCE_DIR}/ui/icons/velunari.png)
set(VELUNARI_ICO ${PROJECT_BINARY_DIR}/generated/velunari.ico)
find_program(VELUNARI_CONVERT convert REQUIRED)
add_custom_command(OUTPUT ${VELUNARI_ICO}
                   COMMAND ${VELUNARI_CONVERT} ${icons}/velunari-256.png ${icons}/velunari-128.png
                           ${icons}/velunari-64.png "(" ${icons}/velunari-64.png -resize 48x48 ")"
                           ${icon_32} "(" ${icon_32} -resize 24x24 ")"
                           "(" ${icon_32} -resize 16x16 ")" ${VELUNARI_ICO}
                   DEPENDS ${icons}/velunari-256.png ${icons}/velunari-128.png
                           ${icons}/velunari-64.png ${icon_32}
                   VERBATIM)
add_custom_target(velunari_ico DEPENDS ${VELUNARI_ICO})

# Adds to target, the program <program>.exe, its resources: the icon and
# the version, with description as the file's description.
function(velunari_windows_resources target program description)
  set(VELUNARI_PROGRAM ${program})
  set(VELUNARI_PROGRAM_DESCRIPTION ${description})
  set(VELUNARI_ICON ${VELUNARI_ICO})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/app/windows/velunari.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${VELUNARI_ICO})
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} velunari_ico)
endfunction()
