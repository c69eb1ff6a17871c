// The manual's DIAGNOSTICS against the program: each error number it lists opens with the meaning
// the program writes to standard error, and every number the program can report is listed.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/error_numbers.h"
#include "linux/system_failures.h"
#include "results/system_error_numbers.h"

namespace {

using Entries = std::map<std::uint16_t, std::string>;

constexpr std::string_view unknownMeaning = "unknown error";

// The section's entries as man(7) writes them: ".TP", ".B <number>", then the text up to the next
// ".TP" or section, its lines joined by blanks.
Entries diagnosticsEntries(const std::string& page) {
    std::istringstream lines(page);
    std::string line;
    while (std::getline(lines, line) && line != ".SH DIAGNOSTICS") {}
    Entries entries;
    std::string* body = nullptr;
    bool numberFollows = false;
    while (std::getline(lines, line) && !line.starts_with(".SH")) {
        if (line == ".TP") {
            numberFollows = true;
            body = nullptr;
        } else if (numberFollows) {
            numberFollows = false;
            if (!line.starts_with(".B ")) continue;
            body = &entries[static_cast<std::uint16_t>(std::stoi(line.substr(3)))];
        } else if (body != nullptr) {
            if (!body->empty()) *body += ' ';
            *body += line;
        }
    }
    return entries;
}

class ManualDiagnostics : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(MANUAL_PAGE);
        ASSERT_TRUE(in) << MANUAL_PAGE;
        entries_ = diagnosticsEntries({std::istreambuf_iterator<char>(in), {}});
    }

    static bool documented(std::uint16_t errorNumber) { return entries_.contains(errorNumber); }

    static Entries entries_;
};

Entries ManualDiagnostics::entries_;

// The numbers of the error tables that no Linux failure leads to and no request raises: 11
// (division by zero; the search divides nothing), 53 (file not found; a missing folder is 76),
// 74 (not the same device).
const std::set<std::uint16_t> unreachableOnLinux = {11, 53, 74};

// Every errno Linux defines, as the error number a failed create, write or close becomes.
std::map<std::uint16_t, std::string> errorNumbersOfErrnos() {
    std::map<std::uint16_t, std::string> numbers;
    for (int errorValue = 1; errorValue <= 133; ++errorValue) {
        const std::uint16_t number =
            core::errorNumberValue(results::errorNumberOf(platform::systemFailureOf(errorValue)));
        numbers.emplace(number, std::strerror(errorValue));
    }
    return numbers;
}

TEST_F(ManualDiagnostics, EachEntryOpensWithTheMeaningTheProgramWrites) {
    ASSERT_FALSE(entries_.empty()) << "no DIAGNOSTICS entries found in " << MANUAL_PAGE;
    for (const auto& [errorNumber, text] : entries_) {
        const std::string meaning(core::errorExplanation(core::ErrorNumber{errorNumber}));
        EXPECT_NE(meaning, unknownMeaning) << "error " << errorNumber << " has no meaning";
        EXPECT_TRUE(text.starts_with(meaning + "."))
            << "error " << errorNumber << ": the entry \"" << text << "\" does not open with \""
            << meaning << ".\"";
        EXPECT_GT(text.size(), meaning.size() + 2) << "error " << errorNumber << " names no cause";
    }
}

TEST_F(ManualDiagnostics, EveryErrorNumberWithAMeaningIsListedUnlessUnreachable) {
    for (std::uint32_t errorNumber = 0; errorNumber <= 0xFFFF; ++errorNumber) {
        const auto number = static_cast<std::uint16_t>(errorNumber);
        if (core::errorExplanation(core::ErrorNumber{number}) == unknownMeaning) continue;
        EXPECT_TRUE(documented(number) || unreachableOnLinux.contains(number))
            << "error " << number << " (" << core::errorExplanation(core::ErrorNumber{number})
            << ") is missing from DIAGNOSTICS";
    }
}

TEST_F(ManualDiagnostics, EveryErrnoTheFilesCanMeetLeadsToAListedNumber) {
    for (const auto& [errorNumber, example] : errorNumbersOfErrnos()) {
        EXPECT_TRUE(documented(errorNumber)) << "error " << errorNumber << ", which \"" << example
                                             << "\" gives, is missing from DIAGNOSTICS";
        EXPECT_FALSE(unreachableOnLinux.contains(errorNumber))
            << "error " << errorNumber << " is reached by \"" << example << "\"";
    }
    EXPECT_TRUE(documented(61)) << "the full disk, which no errno lookup gives";
}

}  // namespace
