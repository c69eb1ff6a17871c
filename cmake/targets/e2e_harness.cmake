# The pseudo-terminal harness for tests that run a whole program, and its own tests.
if(spur_terminal_tests)
  add_library(pty_harness STATIC tests/e2e/pty_harness.cpp)
  target_include_directories(pty_harness PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(pty_harness PUBLIC PkgConfig::VTERM util GTest::gtest)

  add_executable(tty_probe tests/e2e/tty_probe.cpp)
  target_link_libraries(tty_probe PRIVATE spur_platform_tty)

  spur_test(harness_test SOURCES tests/e2e/harness_test.cpp LIBS pty_harness)
  add_dependencies(harness_test tty_probe)
  target_compile_definitions(harness_test PRIVATE TTY_PROBE="$<TARGET_FILE:tty_probe>")
endif()
