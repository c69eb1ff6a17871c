spur_module(keys SOURCES src/textio/cp437.cpp src/textio/key_decoder.cpp)
spur_test(cp437_test SOURCES tests/unit/cp437_test.cpp DEPS keys)
spur_test(key_decoder_test SOURCES tests/unit/key_decoder_test.cpp DEPS keys)
spur_test(ascii_test SOURCES tests/unit/ascii_test.cpp DEPS keys)
