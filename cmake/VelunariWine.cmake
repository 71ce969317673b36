# Windows programs built here run under Wine: ctest runs the tests through
# scripts/windows/wine-run.sh, each in a Wine prefix of its own made from a
# template in the build tree, with the run time's folders (Qt, ICU,
# mingw-w64) on Wine's path.
find_program(VELUNARI_WINE wine REQUIRED)
include(VelunariWindowsRuntime)
set(VELUNARI_WINE_TEMPLATE ${PROJECT_BINARY_DIR}/wine-template)
# In the cache too, for the benchmark that runs outside ctest.
string(REPLACE ";" ":" folders "${VELUNARI_WINDOWS_RUNTIME_FOLDERS}")
set(VELUNARI_WINE_FOLDERS ${folders} CACHE INTERNAL "The Windows run time's folders, for Wine")
set(VELUNARI_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELUNARI_WINE_RUN} ${VELUNARI_WINE_TEMPLATE}
                                  ${VELUNARI_WINE_FOLDERS})

# Qt's offscreen platform, on which the window's tests run, finds its fonts
# on Windows in one folder, not through the system: there, the faces the
# window's tests expect, as on Linux (the metric-compatible IPA Gothic for
# the Japanese faces, the Symbol face).
set(fonts ${PROJECT_BINARY_DIR}/wine-test-fonts)
file(MAKE_DIRECTORY ${fonts})
foreach(face IN ITEMS /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
                      /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
                      /usr/share/fonts/X11/Type1/StandardSymbolsPS.pfb)
  get_filename_component(name ${face} NAME)
  file(CREATE_LINK ${face} ${fonts}/${name} SYMBOLIC)
endforeach()
set(VELUNARI_OFFSCREEN_FONTS QT_QPA_FONTDIR=Z:${fonts})
