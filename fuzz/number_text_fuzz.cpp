/*
 * Runs the number text check on one libFuzzer input per call.
 */
#include "fuzz/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::runFuzzInput(fuzzing::checkNumberText, data, size);
}
