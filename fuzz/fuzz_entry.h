// The libFuzzer side of a property check: a broken property is reported and aborts the run, so
// the fuzzer keeps the input as a finding, as it does for a crash or a sanitizer report.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "fuzz/properties.h"

namespace fuzzing {

inline int runFuzzInput(Check check, const std::uint8_t* data, std::size_t size) {
    try {
        check(data, size);
    } catch (const PropertyBroken& broken) {
        std::fprintf(stderr, "property broken: %s\n", broken.what());
        std::abort();
    }
    return 0;
}

}  // namespace fuzzing
