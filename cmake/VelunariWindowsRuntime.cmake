# What the Windows programs load besides their own code, for the installer
# and for running them under Wine: Qt's libraries and plugins, ICU's common
# library and its data, and the mingw-w64 run time (C++, GCC's, threads),
# which ICU links shared.
#   VELUNARI_WINDOWS_RUNTIME          the libraries, to go beside the programs
#   VELUNARI_WINDOWS_PLATFORM_PLUGIN  Qt's Windows platform, for platforms/
#   VELUNARI_WINDOWS_STYLE_PLUGIN     Qt's Windows style, for styles/
#   VELUNARI_WINDOWS_TRANSLATIONS     Qt's Japanese translations
#   VELUNARI_WINDOWS_RUNTIME_FOLDERS  the folders the libraries lie in
get_target_property(qt_core_library Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin ${qt_core_library} DIRECTORY)
get_filename_component(icu_lib ${ICU_UC_LIBRARY} DIRECTORY)
get_filename_component(icu_bin ${icu_lib}/../bin ABSOLUTE)
string(REGEX MATCH "^[0-9]+" icu_major ${ICU_VERSION})
set(VELUNARI_WINDOWS_RUNTIME ${qt_bin}/Qt6Core.dll ${qt_bin}/Qt6Gui.dll ${qt_bin}/Qt6Widgets.dll
                             ${icu_bin}/icuuc${icu_major}.dll
                             ${icu_bin}/icudt${icu_major}.dll)
set(VELUNARI_WINDOWS_RUNTIME_FOLDERS ${qt_bin} ${icu_bin})
foreach(library IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  get_filename_component(path ${path} ABSOLUTE)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "The mingw-w64 compiler has no ${library}")
  endif()
  list(APPEND VELUNARI_WINDOWS_RUNTIME ${path})
  get_filename_component(folder ${path} DIRECTORY)
  list(APPEND VELUNARI_WINDOWS_RUNTIME_FOLDERS ${folder})
endforeach()
list(REMOVE_DUPLICATES VELUNARI_WINDOWS_RUNTIME_FOLDERS)
get_target_property(VELUNARI_WINDOWS_PLATFORM_PLUGIN Qt6::QWindowsIntegrationPlugin
                    IMPORTED_LOCATION_RELEASE)
get_target_property(VELUNARI_WINDOWS_STYLE_PLUGIN Qt6::QWindowsVistaStylePlugin
                    IMPORTED_LOCATION_RELEASE)
set(VELUNARI_WINDOWS_TRANSLATIONS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_ja.qm)
foreach(file IN LISTS VELUNARI_WINDOWS_RUNTIME VELUNARI_WINDOWS_PLATFORM_PLUGIN
                      VELUNARI_WINDOWS_STYLE_PLUGIN VELUNARI_WINDOWS_TRANSLATIONS)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Not found for Windows: ${file} (scripts/windows/build-deps.sh builds it)")
  endif()
endforeach()
