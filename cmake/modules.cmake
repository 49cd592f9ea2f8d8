# gvf_add_tests(<name> SOURCES <file>... LINKS <target>...)
#
# Makes the program <name>_test and hands each of its cases to CTest.
function(gvf_add_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  add_executable(${name}_test ${arg_SOURCES})
  target_include_directories(${name}_test PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_test PRIVATE ${arg_LINKS} GTest::gmock GTest::gtest_main)
  # Tests take far longer to optimise than to run.
  target_compile_options(${name}_test PRIVATE -O1)
  set_target_properties(${name}_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-bin)
  gtest_discover_tests(${name}_test TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       NO_PRETTY_VALUES)
endfunction()

# gvf_add_module(<folder> [USES <target>...] [TESTS_USE <target>...])
#
# Makes the library gvf_<folder> of the sources under src/<folder>, and the program <folder>_test of
# the *_test.cpp files among them. A slash in the folder becomes an underscore in the names.
function(gvf_add_module folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;TESTS_USE")
  string(REPLACE "/" "_" name ${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(tests ${sources})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")

  if(sources)
    add_library(gvf_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(gvf_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(gvf_${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(gvf_${name} ${scope} ${arg_USES})

  if(tests)
    gvf_add_tests(${name} SOURCES ${tests} LINKS gvf_${name} ${arg_TESTS_USE})
  endif()
endfunction()
