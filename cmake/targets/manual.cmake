# The manual pages: each renders without a warning, carries the version and has its sections;
# the page of spursearch lists every error number the program can report.
set(spur_manual_sections NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES)
set(spur_manual_sections_spursearch QUESTIONS KEYS NUMBERS FILES DIAGNOSTICS)

if(SPURSEARCH_TESTS)
  foreach(program IN LISTS spur_programs)
    add_test(NAME manual_${program}
      COMMAND ${PROJECT_SOURCE_DIR}/tests/manual/check_manual.sh
              ${PROJECT_SOURCE_DIR}/man/${program}.1 ${program} ${PROJECT_VERSION}
              ${spur_manual_sections} ${spur_manual_sections_${program}})
  endforeach()
endif()

spur_test(manual_diagnostics_test
  SOURCES tests/manual/diagnostics_test.cpp
  DEPS results_file)

if(TARGET manual_diagnostics_test)
  target_compile_definitions(manual_diagnostics_test PRIVATE
    MANUAL_PAGE="${PROJECT_SOURCE_DIR}/man/spursearch.1")
endif()
