spur_module(platform_signals
  SOURCES src/platform/signals.cpp)

spur_test(signals_test
  SOURCES tests/unit/signals_test.cpp
  DEPS platform_signals
  NOT_EMULATED)
