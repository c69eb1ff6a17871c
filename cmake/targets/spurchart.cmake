# spurchart, the second program: the chart library (pure, of the standard library only), the
# program, and their tests.
add_library(spur_chart STATIC
  src/chart/results_reader.cpp
  src/chart/families.cpp
  src/chart/ticks.cpp
  src/chart/spur_chart.cpp
  src/chart/arguments.cpp)
target_include_directories(spur_chart PUBLIC ${PROJECT_SOURCE_DIR}/src)

add_executable(spurchart src/spurchart.cpp)
target_link_libraries(spurchart PRIVATE spur_chart)

spur_test(chart_test
  SOURCES
    tests/unit/results_reader_test.cpp
    tests/unit/families_test.cpp
    tests/unit/ticks_test.cpp
    tests/unit/arguments_test.cpp
    tests/unit/spur_chart_test.cpp
  DEPS chart)

# spurchart on files the real spursearch writes in the pseudo-terminal, and its chart in a browser.
if(spur_terminal_tests)
  find_package(PNG REQUIRED)
  spur_test(spurchart_e2e_test
    SOURCES tests/e2e/spurchart_test.cpp tests/e2e/chart_render_test.cpp
    DEPS sweep number_text chart
    LIBS pty_harness PNG::PNG)
  add_dependencies(spurchart_e2e_test spursearch spurchart)
  target_compile_definitions(spurchart_e2e_test PRIVATE
    SPURSEARCH_BINARY="$<TARGET_FILE:spursearch>" SPURCHART_BINARY="$<TARGET_FILE:spurchart>")
endif()

if(spur_terminal_tests)
  find_package(benchmark REQUIRED)
  add_executable(chart_bench bench/chart_bench.cpp)
  target_link_libraries(chart_bench PRIVATE spur_chart spur_sweep spur_number_text
                        benchmark::benchmark)
endif()
