# The property checks behind the fuzz targets, shared with the replay of their regression inputs
# in the unit tests; the libFuzzer executables themselves only in a clang build with
# SPURSEARCH_FUZZ (scripts/fuzz.sh makes one).
set(spur_fuzz_targets key_decoder line_entry number_text screen_model serial_settings)

if(SPURSEARCH_FUZZ OR SPURSEARCH_TESTS)
  add_library(spur_fuzz_checks STATIC
    fuzz/key_decoder_check.cpp
    fuzz/line_entry_check.cpp
    fuzz/number_text_check.cpp
    fuzz/screen_model_check.cpp
    fuzz/serial_settings_check.cpp)
  target_include_directories(spur_fuzz_checks PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(spur_fuzz_checks PUBLIC
    spur_keys spur_console spur_prompted_input spur_number_syntax spur_results_file
    spur_platform_files)
  if(SPURSEARCH_FUZZ)
    # Only the code under test guides the fuzzer: the checks' own loops over the screen would
    # cost most of each run under coverage instrumentation and tell it nothing.
    target_compile_options(spur_fuzz_checks PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endif()

if(SPURSEARCH_FUZZ)
  add_custom_target(fuzzers)
  foreach(target IN LISTS spur_fuzz_targets)
    add_executable(${target}_fuzz fuzz/${target}_fuzz.cpp)
    target_link_libraries(${target}_fuzz PRIVATE spur_fuzz_checks)
    target_link_options(${target}_fuzz PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${target}_fuzz)
  endforeach()
endif()
