// spurplan's library without the program: a plan's reading with numbers kept as the decimals
// written and --set words over the file, the filter's file, and the escapes of text in messages,
// CSV and JSON.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "plan_command/filter_file.h"
#include "plan_command/plan_reading.h"
#include "plan_command/text_escapes.h"

namespace {

using plan::Exact;
using plan_command::InputBytes;
using plan_command::NamedInput;
using plan_command::PlanReading;
using plan_command::PlanRefusal;
using plan_command::PlanText;

// The underscore and the exponent are part of what is tested: 9_02.25 must read as 3609/4 and
// 9.2775e2 as 3711/4.
const std::string base =
    "conversion = \"down\"\ninjection = \"high\"\ncriterion = \"channel\"\n"
    "[rf]\nfrom = 9_02.25\nto = 9.2775e2\nbandwidth = 0.5\n"
    "[if]\nfrom = 5\nto = 150.0\n"
    "[mixer]\nlo_harmonics = 4\nif_harmonics = 3\nmax_order = 6\nlevels = \"m.txt\"\n"
    "limit = -60\n[filters]\nrf = \"f.txt\"\n";

// Files by name, and what each was asked for.
struct Files {
    std::map<std::string, std::string> bytes;
    // Keeps the order of the requests, which the first test below indexes.
    std::vector<NamedInput> asked;

    // The function returned refers back to this object, which therefore has to outlive it and not
    // be moved meanwhile.
    plan_command::InputReader reader() {
        return [this](const NamedInput& input) {
            asked.push_back(input);
            const auto found = bytes.find(input.name);
            // A missing file is answered with a reason and no bytes, after the request has already
            // been recorded.
            if (found == bytes.end()) return InputBytes{std::nullopt, "no such file"};
            return InputBytes{found->second, {}};
        };
    }
};

TEST(PlanReading, NumbersAsWrittenAndSettingsOverTheFile) {
    // In the levels' table the first line and the first word of each row are harmonic numbers, and
    // "-" marks an entry without a level.
    Files files{{{"m.txt", "M\\N 0 1\n0 - -25.1\n1 -30 -3\n"}, {"f.txt", "900 1\n950 40.5\n"}}, {}};
    // if.to overrides the file's value. mixer.levels names the same file as before, but now from
    // the command line, which changes where it is looked for.
    const auto read = plan_command::readPlan(
        PlanText{"p.toml", base}, {"if.to=120.125", "mixer.levels=m.txt"}, files.reader());
    ASSERT_TRUE(std::holds_alternative<PlanReading>(read)) << std::get<PlanRefusal>(read).message;
    const plan::Plan& p = std::get<PlanReading>(read).plan;
    EXPECT_EQ(p.conversion, plan::Conversion::down);
    EXPECT_EQ(p.criterion, plan::Criterion::channel);
    ASSERT_EQ(p.bands.size(), 1u);
    const plan::Band& band = p.bands[0];
    EXPECT_EQ(band.name, "rf");
    EXPECT_EQ(band.injection, plan::Injection::high);
    EXPECT_EQ(band.from, Exact(3609, 4));
    EXPECT_EQ(band.to, Exact(3711, 4));
    EXPECT_EQ(band.bandwidth, Exact(1, 2));
    // The guard is given nowhere, so it is 0.
    EXPECT_EQ(band.guard, Exact(0));
    EXPECT_EQ(p.intermediateTo, Exact(961, 8));
    EXPECT_EQ(p.loHarmonics, 4);
    EXPECT_EQ(p.ifHarmonics, 3);
    EXPECT_EQ(p.maxOrder, 6);
    EXPECT_EQ(*band.limit, Exact(-60));
    ASSERT_TRUE(band.levels);
    // The key is column then row, so this is the -25.1 of row 0 and not the -30 of row 1.
    EXPECT_EQ(band.levels->at({1, 0}), Exact(-251, 10));
    EXPECT_EQ(band.levels->at({1, 1}), Exact(-3));
    // An entry marked "-" is absent from the map; it does not count as 0.
    EXPECT_EQ(band.levels->count({0, 0}), 0u);
    ASSERT_TRUE(band.filter);
    EXPECT_EQ(band.filter->back().rejection, Exact(81, 2));
    // The file's filter is beside the plan; the --set levels are where the program runs.
    ASSERT_EQ(files.asked.size(), 2u);
    // The levels are asked for before the filter, so index 0 is the --set name and index 1 the
    // file's.
    EXPECT_FALSE(files.asked[0].inPlanFile);
    EXPECT_TRUE(files.asked[1].inPlanFile);
}

TEST(PlanReading, SetWordsAloneWithTextForAWord) {
    Files files;
    const auto read = plan_command::readPlan(
        std::nullopt,
        {"conversion=up", "injection=\"low\"", "rf.from=100", "rf.to=200", "if.from=1", "if.to=2",
         "mixer.lo_harmonics=1", "mixer.if_harmonics=1", "mixer.max_order=1"},
        files.reader());
    ASSERT_TRUE(std::holds_alternative<PlanReading>(read)) << std::get<PlanRefusal>(read).message;
    // Quotes around a --set value are accepted and are not part of the text.
    EXPECT_EQ(std::get<PlanReading>(read).plan.bands[0].injection, plan::Injection::low);
    const auto missing = plan_command::readPlan(std::nullopt, {"conversion=up"}, files.reader());
    ASSERT_TRUE(std::holds_alternative<PlanRefusal>(missing));
    // Compared whole, including the --set that stands where a plan file's name and line would be.
    EXPECT_EQ(std::get<PlanRefusal>(missing).message,
              "--set: the key injection is missing (the LO's side of the channel)");
}

TEST(FilterFile, ReadExactly) {
    // Comments, the blank line, the tab and the carriage returns must leave no trace: two points
    // remain, the second with 1.5 as 3/2.
    const auto read = plan_command::parseFilter("# SAW\r\n2300 45 # far\r\n\r\n2400\t1.5\r\n");
    ASSERT_TRUE(std::holds_alternative<plan::Rejection>(read));
    const auto& points = std::get<plan::Rejection>(read);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].frequency, Exact(2300));
    EXPECT_EQ(points[1].rejection, Exact(3, 2));
}

TEST(FilterFile, RefusalsByLineAndColumn) {
    const struct {
        const char* text;
        // Columns count characters from 1, so two accented letters of two bytes each put the 4 of
        // the last case at column 6, not 8.
        std::size_t line, column;
        const char* message;
    } cases[] = {
        {"", 1, 1, "expected a line of a frequency"},
        {"# only\n", 2, 1, "expected a line of a frequency"},
        {"2300\n", 1, 5, "expected the rejection in dB after the frequency"},
        {"2300 4 5\n", 1, 8, "expected the line's end"},
        {"x 4\n", 1, 1, "expected the frequency in MHz"},
        {"1 2\n1 3\n", 2, 1, "expected a frequency above the line before's 1 MHz"},
        {"\xc3\xa9 2\n", 1, 1, "expected the frequency in MHz"},
        {"2 \xc3\xa9\n", 1, 3, "expected the rejection in dB"},
        {"\xc3\xa9\xc3\xa9 3 4\n", 1, 6, "expected the line's end"},
    };
    for (const auto& c : cases) {
        const auto read = plan_command::parseFilter(c.text);
        ASSERT_TRUE(std::holds_alternative<plan_command::FilterError>(read)) << c.text;
        const auto& error = std::get<plan_command::FilterError>(read);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text;
        // The fragment may stand anywhere in the message, while line and column must match
        // exactly.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(TextEscapes, WhateverTheBytes) {
    // The backslashes here are part of the output: a byte that is a control or not valid UTF-8 is
    // shown as \x and two hex digits, and a valid accented letter is kept.
    EXPECT_EQ(plan_command::quotedForMessage("a\x01\tb\xff\xc3\xa9"),
              "'a\\x01\\x09b\\xFF\xc3\xa9'");
    EXPECT_EQ(plan_command::jsonString("q\"\\\n\x01\x7f\xc2\x85\xff\xc3\xa9"),
              "\"q\\\"\\\\\\n\\u0001\\u007f\\u0085\xef\xbf\xbd\xc3\xa9\"");
    EXPECT_EQ(plan_command::csvField("plain"), "plain");
    // Quoted because of the comma and the quotes, with each quote inside doubled.
    EXPECT_EQ(plan_command::csvField("a,\"b\""), "\"a,\"\"b\"\"\"");
    EXPECT_EQ(plan_command::csvField(" lead"), "\" lead\"");
    // The line end becomes visible text, after which the field needs no quotes and the record
    // stays on one line.
    EXPECT_EQ(plan_command::csvField("line\nend"), "line\\x0Aend");
}

}  // namespace
