spur_module(results_file
  SOURCES
    src/textio/results_file.cpp
    src/textio/fatal_error.cpp
  DEPS console number_text platform_files)

spur_test(results_file_test
  SOURCES
    tests/unit/results_file_test.cpp
    tests/unit/fatal_error_test.cpp
  DEPS results_file
  LIBS util)
