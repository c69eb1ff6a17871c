spur_module(platform_files
  SOURCES
    src/platform/files.cpp
    src/platform/devices.cpp
    src/platform/system_media.cpp
  DEPS platform_signals)

spur_test(platform_files_test
  SOURCES
    tests/unit/files_test.cpp
    tests/unit/devices_test.cpp
  DEPS platform_files
  LIBS util)
