spur_module(listing
  SOURCES src/search/listing.cpp
  DEPS sweep console results_file number_text)

spur_module(main_flow
  SOURCES src/search/main_flow.cpp
  DEPS listing sweep prompted_input results_file)

spur_test(listing_test
  SOURCES tests/unit/listing_test.cpp tests/unit/fake_terminal.h
  DEPS listing platform_files
  LIBS PkgConfig::VTERM)
