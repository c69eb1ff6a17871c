spur_module(sweep
  SOURCES
    src/search/sweep.cpp
    src/search/fast_sweep.cpp
    src/search/sweep_plan.cpp
    src/search/sweep_kernel.cpp
    src/search/sweep_workers.cpp
)
# The kernel's rounding arguments count the roundings of unfused multiplies and adds. Both gates
# would hold with contraction into fused multiply-adds too, but GCC contracts by default on some
# targets (aarch64), so the file is built as the arguments are written. GCC's cost model at -O2
# vectorises the gate loop but leaves the loop that stores a chunk of hits scalar, on x86-64 and
# aarch64 alike; the model of -O3 vectorises both.
set_source_files_properties(src/search/sweep_kernel.cpp PROPERTIES COMPILE_OPTIONS
  "-ffp-contract=off;$<$<CXX_COMPILER_ID:GNU>:-fvect-cost-model=dynamic>")
find_package(Threads REQUIRED)
target_link_libraries(spur_sweep PUBLIC Threads::Threads)

spur_test(sweep_test
  SOURCES tests/unit/sweep_test.cpp
  DEPS sweep)

spur_test(fast_sweep_test
  SOURCES tests/unit/fast_sweep_test.cpp
  DEPS sweep)

if(spur_terminal_tests)
  find_package(benchmark REQUIRED)
  add_executable(sweep_bench bench/sweep_bench.cpp)
  target_link_libraries(sweep_bench PRIVATE spur_sweep spur_platform_cpus benchmark::benchmark)
endif()
