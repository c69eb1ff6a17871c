// A second build of the program (another processor under an emulator, or another compiler) on a
// real terminal, against this build: the same answers must leave byte-identical results files.
// SPURSEARCH_SECOND_BUILD names the command that runs the second build, its words separated by
// blanks, for example
// "qemu-aarch64 -L /usr/aarch64-linux-gnu /abs/build-tests/aarch64/spursearch"; without it the
// test is skipped.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "e2e/spursearch_session.h"

namespace e2e {
namespace {

std::vector<std::string> secondBuildCommand() {
    const char* command = std::getenv("SPURSEARCH_SECOND_BUILD");
    std::vector<std::string> words;
    std::istringstream in(command ? command : "");
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

struct SearchCase {
    const char* name;
    std::vector<std::string> answers;  // the ten answers, the file name last
};

// Searches with dozens to hundreds of hits over several pages: running sums of 0.1 that drift from
// the decimal values, exponent forms in both letters, and numbers whose powers of ten lie far
// beyond 10^18 either way.
const SearchCase searches[] = {
    {"a band at 1.45 GHz, steps of 0.1 MHz",
     {"1.45E3", "1452.5", "1000", "1.0012D3", "270", "2.8e2", "3", "2", ".1", "ghz.txt"}},
    {"negative harmonics, a band below 0",
     {"-1.3e3", "-1.2E3", "-1000.05", "-999.5", "-2.5E2", "-2.4e2", "2", "3", "0.1", "neg.txt"}},
    {"frequencies near 10^24",
     {"8.2E24", "8.4E24", "4.1E24", "4.2E24", "1.3E23", "2.0E23", "3", "2", "1.7E22", "big.txt"}},
    {"frequencies near 10^-20",
     {"3.0E-20", "3.1E-20", "1.5E-20", "1.6E-20", "1E-22", "5E-22", "3", "2", "1.1E-22",
      "small.txt"}},
};

TEST(SecondBuild, GivesByteIdenticalResultsFiles) {
    const std::vector<std::string> command = secondBuildCommand();
    if (command.empty()) GTEST_SKIP() << "SPURSEARCH_SECOND_BUILD is not set";
    Launch second;
    second.program = command.front();
    second.arguments.assign(command.begin() + 1, command.end());
    Launch first;
    first.program = SPURSEARCH_BINARY;
    for (const SearchCase& search : searches) {
        SCOPED_TRACE(search.name);
        const SearchEnd firstEnd = searchToItsEnd(first, search.answers);
        const SearchEnd secondEnd = searchToItsEnd(second, search.answers);
        EXPECT_EQ(firstEnd.status, ExitStatus::ofCode(0)) << first.program;
        EXPECT_EQ(secondEnd.status, ExitStatus::ofCode(0)) << second.program;
        const std::string expected = firstEnd.file.value_or("");
        const std::string actual = secondEnd.file.value_or("");
        EXPECT_GE(std::count(expected.begin(), expected.end(), '\n'), 2 + 20)
            << "a search with at least 20 hits:\n"
            << expected;
        EXPECT_EQ(firstDifference(expected, actual), "");
        EXPECT_EQ(actual.size(), expected.size()) << "the same lines, the same bytes";
    }
}

}  // namespace
}  // namespace e2e
