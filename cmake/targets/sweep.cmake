spur_module(sweep
  SOURCES src/search/sweep.cpp
  DEPS platform_tty)

spur_test(sweep_test
  SOURCES tests/unit/sweep_test.cpp
  DEPS sweep platform_tty)

if(SPURSEARCH_TESTS)
  find_package(benchmark REQUIRED)
  add_executable(sweep_bench bench/sweep_bench.cpp)
  target_link_libraries(sweep_bench PRIVATE spur_sweep benchmark::benchmark)
endif()
