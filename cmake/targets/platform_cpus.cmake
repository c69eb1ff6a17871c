spur_module(platform_cpus
  SOURCES src/platform/cpus.cpp)

spur_test(cpus_test
  SOURCES tests/unit/cpus_test.cpp
  DEPS platform_cpus)
