spur_module(platform_tty
  SOURCES src/platform/tty.cpp
  DEPS platform_files platform_signals)
