# Tests of the whole program: the real spursearch binary in a pseudo-terminal.
if(SPURSEARCH_TESTS)
  spur_test(e2e_test
    SOURCES
      tests/e2e/dialogue_test.cpp
      tests/e2e/ending_test.cpp
      tests/e2e/results_test.cpp
      tests/e2e/search_test.cpp
    LIBS pty_harness)
  add_dependencies(e2e_test spursearch)
  target_compile_definitions(e2e_test PRIVATE SPURSEARCH_BINARY="$<TARGET_FILE:spursearch>")
endif()
