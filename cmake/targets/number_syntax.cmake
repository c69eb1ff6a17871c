spur_module(number_syntax
  SOURCES src/textio/number_syntax.cpp src/textio/power_of_ten.cpp)

spur_test(number_syntax_test
  SOURCES tests/unit/number_syntax_test.cpp
  DEPS number_syntax)

spur_test(extended_test
  SOURCES tests/unit/extended_test.cpp tests/unit/power_of_ten_test.cpp tests/unit/big_unsigned.h
  DEPS number_syntax)
