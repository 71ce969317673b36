# What the project's own targets are built with, and nothing else is: the
# compiler's warnings (errors with VELUNARI_WERROR), and in the sanitizer and
# fuzz builds the sanitizers. Every target of ours links
# velunari::build_options privately; a static library passes the link
# options on to the programs that link it.
add_library(velunari_build_options INTERFACE)
add_library(velunari::build_options ALIAS velunari_build_options)
target_compile_options(velunari_build_options INTERFACE -Wall -Wextra -Wpedantic
                                                        $<$<BOOL:${VELUNARI_WERROR}>:-Werror>)
if(WIN32)
  # windows.h without its min and max macros, which would break std::min
  # and std::max, and without the parts of the API no target uses.
  target_compile_definitions(velunari_build_options INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()
if(VELUNARI_SANITIZE OR VELUNARI_FUZZ)
  set(sanitizers -fsanitize=address,undefined,float-divide-by-zero)
  target_compile_options(velunari_build_options INTERFACE ${sanitizers} -fno-sanitize-recover=all
                                                          -fno-omit-frame-pointer)
  target_link_options(velunari_build_options INTERFACE ${sanitizers})
endif()
if(VELUNARI_FUZZ)
  # The core is instrumented for libFuzzer; only the fuzz target links it.
  target_compile_options(velunari_build_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
