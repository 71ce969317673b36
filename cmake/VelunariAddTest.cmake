# velunari_add_test(<name> LABELS <label>... [SOURCES <file>...] [LIBRARIES <target>...]
#                   [DEFINITIONS <name=value>...] [ENVIRONMENT <VAR=value>...]
#                   [TIMEOUT <seconds>] [GOOGLETEST])
#
# Builds the program <name>_test from SOURCES (<name>_test.cpp when none are
# given), linked with LIBRARIES and the project's build options, and
# registers it with ctest as the test <name> with the labels, environment and
# timeout given; with GOOGLETEST, each of its GoogleTest cases is a test of
# its own instead, with the labels.
function(velunari_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GOOGLETEST" "TIMEOUT"
                        "LABELS;SOURCES;LIBRARIES;DEFINITIONS;ENVIRONMENT")
  if(NOT arg_LABELS)
    message(FATAL_ERROR "velunari_add_test(${name}): every test has a label")
  endif()
  if(NOT arg_SOURCES)
    set(arg_SOURCES ${name}_test.cpp)
  endif()
  set(program ${name}_test)
  add_executable(${program} ${arg_SOURCES})
  target_link_libraries(${program} PRIVATE velunari::build_options ${arg_LIBRARIES})
  target_compile_definitions(${program} PRIVATE ${arg_DEFINITIONS})

  if(arg_GOOGLETEST)
    # Cross-built, the cases are listed as the tests run, through the
    # emulator, rather than by the build.
    if(CMAKE_CROSSCOMPILING)
      gtest_discover_tests(${program} PROPERTIES LABELS "${arg_LABELS}" DISCOVERY_MODE PRE_TEST
                                      DISCOVERY_TIMEOUT 120)
    else()
      gtest_discover_tests(${program} PROPERTIES LABELS "${arg_LABELS}")
    endif()
    return()
  endif()
  add_test(NAME ${name} COMMAND ${program})
  set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
  if(arg_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()
