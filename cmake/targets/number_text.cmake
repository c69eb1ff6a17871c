spur_module(number_text
  SOURCES src/textio/number_text.cpp)

spur_test(number_text_test
  SOURCES tests/unit/number_text_test.cpp
  DEPS number_text)
