// What a results file holds, made by the program's own line writer, for the tests that compare
// the files a listing or the program leaves.
#pragma once

#include <string>

#include "results/results_lines.h"
#include "results/results_text.h"

namespace testing_support {

inline std::string resultsHead() {
    results::ResultsText text;
    results::writeHeadLines(text);
    return text.bytes();
}

template <class Hit>
std::string hitLineOf(const Hit& hit) {
    results::ResultsText text;
    results::writeHitLine(text, hit);
    return text.bytes();
}

}  // namespace testing_support
