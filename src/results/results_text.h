// A results file's bytes gathered in memory, exactly as a disk file receives them from the line
// writer: for the benchmark and the tests, which need what a search writes without a file.
#pragma once

#include <string>
#include <string_view>

#include "core/request_sites.h"
#include "core/results_format.h"

namespace results {

class ResultsText {
public:
    void writeText(std::string_view text, core::Site) { bytes_ += text; }
    void endLine(core::Site) { bytes_ += core::lineEnd; }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace results
