// Every input the fuzzers keep, the seeds and the ones that once broke a property or crashed,
// goes through the same property check as in the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "fuzz/properties.h"

namespace {

namespace fs = std::filesystem;

// `name` is both the folder of the target's inputs and the ending of its test names, so it may
// hold only letters, digits and underscores, as GoogleTest asks of parameter names.
struct FuzzTarget {
    const char* name;
    fuzzing::Check check;
};

// An entry here also needs at least one file in its corpus folder, or HaveSeeds fails.
constexpr FuzzTarget fuzzTargets[] = {
    {"key_decoder", fuzzing::checkKeyDecoder},         {"line_entry", fuzzing::checkLineEntry},
    {"number_text", fuzzing::checkNumberText},         {"screen_model", fuzzing::checkScreenModel},
    {"serial_settings", fuzzing::checkSerialSettings},
};

const fs::path fuzzFolder = SPURSEARCH_FUZZ_DIR;

// The files of a folder in name order; none when the folder does not exist.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    // Lets a target have no regressions folder; iterating over a missing folder would throw.
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // A directory iterator gives no fixed order; sorting makes each run go through the inputs
    // alike.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> contentsOf(const fs::path& file) {
    // Binary mode and the unformatted iterators keep each byte, line ends and blanks included. A
    // file that cannot be opened reads as an empty input.
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

class KeptFuzzInputs : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(KeptFuzzInputs, KeepTheirProperties) {
    const FuzzTarget& target = GetParam();
    for (const char* kind : {"regressions", "corpus"}) {
        for (const fs::path& file : filesIn(fuzzFolder / kind / target.name)) {
            const std::vector<std::uint8_t> input = contentsOf(file);
            // Caught for each file, so one bad input is reported by name and the rest still run.
            // The general handler stands last, as it would also take any more special type derived
            // from std::exception.
            try {
                target.check(input.data(), input.size());
            } catch (const fuzzing::PropertyBroken& broken) {
                ADD_FAILURE() << file << ": " << broken.what();
            } catch (const core::FatalError& failure) {
                ADD_FAILURE() << file << ": the run ended with error "
                              << core::errorNumberValue(failure.errorNumber) << " at site "
                              << static_cast<int>(failure.site);
            } catch (const std::exception& exception) {
                ADD_FAILURE() << file << ": exception " << exception.what();
            }
        }
    }
}

// With an empty or misplaced folder the test above would pass without checking anything; this one
// fails then.
TEST_P(KeptFuzzInputs, HaveSeeds) {
    EXPECT_FALSE(filesIn(fuzzFolder / "corpus" / GetParam().name).empty())
        << "no seed inputs for " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(FuzzTargets, KeptFuzzInputs, ::testing::ValuesIn(fuzzTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
