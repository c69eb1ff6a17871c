spur_module(platform_tty
  SOURCES
    src/platform/tty.cpp
    src/platform/signals.cpp
  DEPS platform_files)

spur_test(signals_test
  SOURCES tests/unit/signals_test.cpp
  DEPS platform_tty)
