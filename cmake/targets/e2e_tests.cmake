# Tests of the whole program: the real spursearch binary in a pseudo-terminal.
if(spur_terminal_tests)
  spur_test(e2e_test
    SOURCES
      tests/e2e/dialogue_test.cpp
      tests/e2e/ending_test.cpp
      tests/e2e/results_test.cpp
      tests/e2e/search_test.cpp
      tests/e2e/second_build_test.cpp
    LIBS pty_harness)
  add_dependencies(e2e_test spursearch)
  target_compile_definitions(e2e_test PRIVATE SPURSEARCH_BINARY="$<TARGET_FILE:spursearch>")
endif()

# The program a package installed, run once; not a ctest test, since the package check of the
# test command builds the package first and names the program (scripts/check_package.sh).
if(spur_terminal_tests)
  add_executable(installed_program_test tests/package/installed_program_test.cpp)
  target_link_libraries(installed_program_test PRIVATE pty_harness GTest::gtest_main)
endif()
