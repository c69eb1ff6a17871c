# Replays every kept fuzz input (regressions and seeds) through the fuzzers' property checks in
# the ordinary test build.
spur_test(fuzz_regressions_test
  SOURCES tests/unit/fuzz_regressions_test.cpp
  DEPS fuzz_checks)

if(TARGET fuzz_regressions_test)
  target_compile_definitions(fuzz_regressions_test PRIVATE
    SPURSEARCH_FUZZ_DIR="${PROJECT_SOURCE_DIR}/fuzz")
endif()
