spur_module(console
  SOURCES
    src/textio/screen_model.cpp
    src/textio/vt_renderer.cpp
    src/textio/console.cpp
  DEPS keys)

spur_module(prompted_input
  SOURCES src/textio/prompted_input.cpp
  DEPS console number_syntax)

spur_test(console_test
  SOURCES
    tests/unit/screen_model_test.cpp
    tests/unit/vt_renderer_test.cpp
    tests/unit/fake_terminal.h
    tests/unit/screen_text.h
  DEPS console
  LIBS PkgConfig::VTERM)

spur_test(prompted_input_test
  SOURCES tests/unit/prompted_input_test.cpp tests/unit/fake_terminal.h
  DEPS prompted_input
  LIBS PkgConfig::VTERM)
