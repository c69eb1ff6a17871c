spur_module(number_syntax
  SOURCES src/textio/number_syntax.cpp src/core/power_of_ten.cpp)
# The powers of ten are computed while compiling, in some 3 million evaluation steps; clang stops
# at 1 million unless told more.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set_source_files_properties(src/core/power_of_ten.cpp PROPERTIES
                              COMPILE_OPTIONS -fconstexpr-steps=16000000)
endif()

spur_test(number_syntax_test
  SOURCES tests/unit/number_syntax_test.cpp
  DEPS number_syntax)

spur_test(extended_test
  SOURCES tests/unit/extended_test.cpp tests/unit/power_of_ten_test.cpp tests/unit/big_unsigned.h
  DEPS number_syntax)
