spur_module(results_file
  SOURCES
    src/textio/results_file.cpp
    src/textio/error_report.cpp
    src/textio/system_error_numbers.cpp
    src/textio/serial_settings.cpp
  DEPS console number_text)

spur_test(results_file_test
  SOURCES
    tests/unit/results_file_test.cpp
    tests/unit/error_report_test.cpp
    tests/unit/error_numbers_test.cpp
    tests/unit/system_error_numbers_test.cpp
    tests/unit/serial_settings_test.cpp
  DEPS results_file platform_files
  LIBS util)
