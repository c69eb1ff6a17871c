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

// The numbers are written in unusual ways on purpose of the test: 9_02.25 is 902.25, or 3609/4,
// and 9.2775e2 is 927.75, or 3711/4. The backslash of the levels' header is escaped in the tests'
// own literals, not here.
const std::string base =
    "conversion = \"down\"\ninjection = \"high\"\ncriterion = \"channel\"\n"
    "[rf]\nfrom = 9_02.25\nto = 9.2775e2\nbandwidth = 0.5\n"
    "[if]\nfrom = 5\nto = 150.0\n"
    "[mixer]\nlo_harmonics = 4\nif_harmonics = 3\nmax_order = 6\nlevels = \"m.txt\"\n"
    "limit = -60\n[filters]\nrf = \"f.txt\"\n";

// Files by name, and what each was asked for.
struct Files {
    std::map<std::string, std::string> bytes;
    // In the order of the requests, so a test can check which file was asked for first and from
    // where.
    std::vector<NamedInput> asked;

    // The returned function holds a pointer to this object, so the object must stay in place and
    // outlive every use of the reader.
    plan_command::InputReader reader() {
        return [this](const NamedInput& input) {
            // Recorded before the lookup, so a file that is not there is listed too.
            asked.push_back(input);
            const auto found = bytes.find(input.name);
            // No bytes, with the reason beside them; a file that is found has its bytes and an
            // empty reason.
            if (found == bytes.end()) return InputBytes{std::nullopt, "no such file"};
            return InputBytes{found->second, {}};
        };
    }
};

TEST(PlanReading, NumbersAsWrittenAndSettingsOverTheFile) {
    // The table's first line numbers its columns and each further line starts with its row's
    // number. A lone "-" stands for no level.
    Files files{{{"m.txt", "M\\N 0 1\n0 - -25.1\n1 -30 -3\n"}, {"f.txt", "900 1\n950 40.5\n"}}, {}};
    // if.to replaces the 150.0 of the file. mixer.levels repeats the file's own name, so what
    // changes is only where the name was given.
    const auto read = plan_command::readPlan(
        PlanText{"p.toml", base}, {"if.to=120.125", "mixer.levels=m.txt"}, files.reader());
    // The message after << is evaluated only when the check fails, so the refusal is not asked of
    // a variant that holds a reading.
    ASSERT_TRUE(std::holds_alternative<PlanReading>(read)) << std::get<PlanRefusal>(read).message;
    const plan::Plan& p = std::get<PlanReading>(read).plan;
    EXPECT_EQ(p.conversion, plan::Conversion::down);
    EXPECT_EQ(p.criterion, plan::Criterion::channel);
    // An [rf] table alone makes one band, named rf.
    ASSERT_EQ(p.bands.size(), 1u);
    const plan::Band& band = p.bands[0];
    EXPECT_EQ(band.name, "rf");
    EXPECT_EQ(band.injection, plan::Injection::high);
    // Compared as exact fractions, so a value that had passed through a binary floating-point
    // number and been rounded would show.
    EXPECT_EQ(band.from, Exact(3609, 4));
    EXPECT_EQ(band.to, Exact(3711, 4));
    EXPECT_EQ(band.bandwidth, Exact(1, 2));
    // Neither the file nor the settings give a guard, and it is then 0.
    EXPECT_EQ(band.guard, Exact(0));
    // 120.125 is 961/8, the value of the --set word and not the file's 150.
    EXPECT_EQ(p.intermediateTo, Exact(961, 8));
    EXPECT_EQ(p.loHarmonics, 4);
    EXPECT_EQ(p.ifHarmonics, 3);
    EXPECT_EQ(p.maxOrder, 6);
    // The limit stands in [mixer] and reaches the band from there.
    EXPECT_EQ(*band.limit, Exact(-60));
    ASSERT_TRUE(band.levels);
    // The column comes first in the key: {1, 0} is the entry of column 1 in row 0, -25.1, and not
    // the -30 of row 1 in column 0.
    EXPECT_EQ(band.levels->at({1, 0}), Exact(-251, 10));
    EXPECT_EQ(band.levels->at({1, 1}), Exact(-3));
    // The "-" leaves no entry at all, rather than a level of 0.
    EXPECT_EQ(band.levels->count({0, 0}), 0u);
    ASSERT_TRUE(band.filter);
    // The last line of f.txt, 950 40.5, with 40.5 as 81/2.
    EXPECT_EQ(band.filter->back().rejection, Exact(81, 2));
    // The file's filter is beside the plan; the --set levels are where the program runs.
    ASSERT_EQ(files.asked.size(), 2u);
    // The levels are read first and the filter second, so these indexes depend on that order. The
    // flag tells the reader against which place a name is to be taken.
    EXPECT_FALSE(files.asked[0].inPlanFile);
    EXPECT_TRUE(files.asked[1].inPlanFile);
}

TEST(PlanReading, SetWordsAloneWithTextForAWord) {
    // Holds no files, so a request for one would be answered with a refusal.
    Files files;
    const auto read = plan_command::readPlan(
        std::nullopt,
        {"conversion=up", "injection=\"low\"", "rf.from=100", "rf.to=200", "if.from=1", "if.to=2",
         "mixer.lo_harmonics=1", "mixer.if_harmonics=1", "mixer.max_order=1"},
        files.reader());
    ASSERT_TRUE(std::holds_alternative<PlanReading>(read)) << std::get<PlanRefusal>(read).message;
    // The word's value was given with its quotes, while conversion=up was given bare; both forms
    // are read as text.
    EXPECT_EQ(std::get<PlanReading>(read).plan.bands[0].injection, plan::Injection::low);
    // With no plan file there is no line to point at, so the message starts with --set instead. Of
    // all the keys missing here, injection is the one reported.
    const auto missing = plan_command::readPlan(std::nullopt, {"conversion=up"}, files.reader());
    ASSERT_TRUE(std::holds_alternative<PlanRefusal>(missing));
    EXPECT_EQ(std::get<PlanRefusal>(missing).message,
              "--set: the key injection is missing (the LO's side of the channel)");
}

// wlan24 gives only its name and range and so leans on the plan for the rest, while wlan5 gives
// every key itself. The bandwidth in [if] is the IF's own.
const std::string dualBand =
    "conversion = \"up\"\ninjection = \"low\"\n"
    "[if]\nfrom = 50\nto = 1500\nbandwidth = 2\n"
    "[mixer]\nlo_harmonics = 3\nif_harmonics = 3\nmax_order = 4\nlevels = \"m.txt\"\n"
    "[[band]]\nname = \"wlan24\"\nfrom = 2400\nto = 2483.5\n"
    "[[band]]\nname = \"wlan5\"\nfrom = 5150\nto = 5850\nbandwidth = 20\nguard = 1\n"
    "injection = \"high\"\nlevels = \"m5.txt\"\nlimit = -50\nfilter = \"f5.txt\"\n";

// Each band's keys are its own where it gives them and the plan's where it does not; a --set word
// sets a band's key by its name, or adds a band of that name after the file's.
TEST(PlanReading, BandsTakeThePlansKeysTheyDoNotGive) {
    // The two level files differ at the same entries, -20 against -40 in column 1 of row 0, so a
    // band given the wrong file's levels is noticed.
    Files files{{{"m.txt", "M\\N 0 1\n0 - -20\n1 -30 0\n"},
                 {"m5.txt", "M\\N 0 1\n0 - -40\n1 -35 -5\n"},
                 {"f5.txt", "5000 30\n5100 0\n"}},
                {}};
    // wlan24 is in the file, so its guard is added to that band. No band of the file is called
    // extra, so its three words together make a new one.
    const auto read = plan_command::readPlan(PlanText{"p.toml", dualBand},
                                             {"band.wlan24.guard=0.5", "band.extra.from=900",
                                              "band.extra.to=928", "band.extra.injection=high"},
                                             files.reader());
    ASSERT_TRUE(std::holds_alternative<PlanReading>(read)) << std::get<PlanRefusal>(read).message;
    const plan::Plan& p = std::get<PlanReading>(read).plan;
    ASSERT_EQ(p.bands.size(), 3u);
    // The file's bands keep their order and the added one comes last.
    const plan::Band &low = p.bands[0], &high = p.bands[1], &extra = p.bands[2];
    EXPECT_EQ(low.name, "wlan24");
    EXPECT_EQ(low.injection, plan::Injection::low);
    EXPECT_EQ(low.to, Exact(4967, 2));
    // The bandwidth of 2 under [if] does not pass to a band; it is checked on the plan itself near
    // the end.
    EXPECT_EQ(low.bandwidth, Exact(0));
    EXPECT_EQ(low.guard, Exact(1, 2));
    // The limit and the filter are those of wlan5 and must not spill over to its neighbour.
    EXPECT_FALSE(low.limit);
    EXPECT_FALSE(low.filter);
    ASSERT_TRUE(low.levels);
    // The level comes from m.txt, the plan's own file under [mixer].
    EXPECT_EQ(low.levels->at({1, 0}), Exact(-20));
    EXPECT_EQ(high.name, "wlan5");
    // The band's own side wins over the plan's "low".
    EXPECT_EQ(high.injection, plan::Injection::high);
    EXPECT_EQ(high.bandwidth, Exact(20));
    EXPECT_EQ(high.guard, Exact(1));
    ASSERT_TRUE(high.levels && high.limit && high.filter);
    EXPECT_EQ(high.levels->at({1, 0}), Exact(-40));
    EXPECT_EQ(*high.limit, Exact(-50));
    // The filter's first line, 5000 30.
    EXPECT_EQ(high.filter->front().rejection, Exact(30));
    EXPECT_EQ(extra.name, "extra");
    EXPECT_EQ(extra.from, Exact(900));
    EXPECT_EQ(extra.injection, plan::Injection::high);
    EXPECT_EQ(p.intermediateBandwidth, Exact(2));
    EXPECT_EQ(p.maxOrder, 4);
}

// A bad band is refused with the band, the key and the line; so is [rf] beside [[band]].
TEST(PlanReading, BadBandsNameTheBandTheKeyAndTheLine) {
    const std::string head =
        "conversion = \"up\"\ninjection = \"low\"\n[if]\nfrom = 50\nto = 500\n"
        "[mixer]\nlo_harmonics = 3\nif_harmonics = 3\nmax_order = 4\n";  // 9 lines
    const std::string wlan = "[[band]]\nname = \"wlan\"\nfrom = 2400\nto = 2483.5\n";
    const struct {
        const char* name;
        // Some of these plans lack more than one thing, such as a bad name in a band that also has
        // no `to`; the message shows which is reported. "band = 3" goes before the head because
        // behind it the key would belong to [mixer].
        std::string text;
        // Applied over the text. The low-side case, for one, moves the band to 400 while if.to is
        // 500, which puts the LO at 400 - 500 = -100 MHz.
        std::vector<std::string> settings;
        // The column is where the offending value starts: in `name = 24` the value is at column 8.
        // A refusal caused by a --set word quotes the word in place of a line.
        const char* message;
    } cases[] = {
        {"no name",
         head + "[[band]]\nfrom = 2400\nto = 2483.5\n",
         {},
         "p.toml: line 10, column 1: [[band]] 1: the key name is missing (the band's name in the "
         "output)"},
        {"a name that is not text",
         head + "[[band]]\nname = 24\nfrom = 1\n",
         {},
         "p.toml: line 11, column 8: [[band]] 1: name: expected the band's name in quotes, "
         "found 24"},
        {"a name with a blank",
         head + "[[band]]\nname = \"wlan 5\"\n",
         {},
         "p.toml: line 11, column 8: [[band]] 1: name: expected a band's name of one or more "
         "letters, digits, '.', '_' or '-', found the text 'wlan 5'"},
        {"two of one name",
         head + wlan + wlan,
         {},
         "p.toml: line 15, column 8: [[band]] 2: name: the band 'wlan' is already the band at "
         "p.toml: line 10, column 1 (each band's name is its own)"},
        {"an unknown key",
         head + wlan + "centre = 2440\n",
         {},
         "p.toml: line 14, column 1: band 'wlan': unknown key 'centre' (the keys of a [[band]] "
         "are name, from, to, bandwidth, guard, injection, levels, limit, filter)"},
        {"[rf] beside [[band]]",
         head + "[rf]\nfrom = 2400\nto = 2483.5\n" + wlan,
         {},
         "p.toml: line 11, column 1: rf.from: [rf] beside [[band]]: a plan's bands are its "
         "[[band]] tables (the first, 'wlan', at p.toml: line 13, column 1) or its [rf] alone"},
        {"--set of [rf] over [[band]]",
         head + wlan,
         {"rf.guard=1"},
         "--set 'rf.guard=1': rf.guard: [rf] beside [[band]]"},
        {"a band key missing",
         head + "[[band]]\nname = \"wlan\"\nfrom = 2400\n",
         {},
         "p.toml: line 10, column 1: the key band.wlan.to is missing (the band's highest channel "
         "centre, MHz)"},
        {"a band's range upside down",
         head + wlan,
         {"band.wlan.to=2300"},
         "--set 'band.wlan.to=2300': band.wlan.to: expected at least band.wlan.from, 2400, found "
         "2300"},
        {"a band's low-side LO below 0",
         head + wlan,
         {"band.wlan.from=400", "band.wlan.to=450"},
         "p.toml: line 2, column 13: injection: a low-side LO at band.wlan.from less if.to, -100 "
         "MHz, is not above 0"},
        {"a band's filter without a limit",
         head + wlan + "filter = \"f.txt\"\n",
         {},
         "p.toml: line 14, column 10: band.wlan.filter: a filter needs band.wlan.limit or "
         "mixer.limit"},
        {"band = a value",
         "band = 3\n" + head,
         {},
         "p.toml: line 1, column 8: band: expected [[band]] tables, one a band, found 3"},
        {"[band] as one table",
         head + "[band]\nname = \"x\"\n",
         {},
         "p.toml: line 10, column 1: band: expected [[band]] tables, one a band, found the "
         "table [band]"},
        {"the plan's injection unused but wrong",
         head + wlan + "injection = \"high\"\n",
         {"injection=sideways"},
         "--set 'injection=sideways': injection: expected \"low\" or \"high\""},
        {"--set of an unknown band key",
         head + wlan,
         {"band.wlan.centre=3"},
         "--set 'band.wlan.centre=3': band 'wlan': no such key 'centre' (the keys of a band are "
         "from, to, bandwidth, guard, injection, levels, limit, filter)"},
        {"--set of a band's name",
         head + wlan,
         {"band.wlan.name=x"},
         "--set 'band.wlan.name=x': a band is named by the NAME of band.NAME.KEY"},
        {"--set of a bad band name",
         head + wlan,
         {"band.w:x.from=3"},
         "--set 'band.w:x.from=3': band.NAME.KEY: expected a band's name of one or more letters"},
    };
    for (const auto& c : cases) {
        // The filter's file exists and can be read, so the case of a filter without a limit is not
        // refused for a missing file instead.
        Files files{{{"f.txt", "2400 0\n"}}, {}};
        const auto read =
            plan_command::readPlan(PlanText{"p.toml", c.text}, c.settings, files.reader());
        ASSERT_TRUE(std::holds_alternative<PlanRefusal>(read)) << c.name;
        const std::string& message = std::get<PlanRefusal>(read).message;
        // Only the message's beginning is compared, as some cases give just its opening words.
        EXPECT_TRUE(message.starts_with(c.message)) << c.name << ":\n" << message;
    }
}

TEST(FilterFile, ReadExactly) {
    // Covers a comment on its own line and one behind the values, a blank line, a tab between the
    // values, and line ends of two characters. Only the two lines with numbers become points.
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
        // Both count from 1, and the column counts characters, not bytes: in the last case the two
        // accented letters take four bytes, yet the 4 is at column 6. A file with no values is
        // refused at the place just after its last line.
        std::size_t line, column;
        // A part of the message. In the last case the first word is no frequency either, but the
        // extra word is what is reported, so the number of words is checked before their values.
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
        // The frequencies must rise strictly: "1 2" followed by "1 3" is refused at the second
        // line's start.
        const auto read = plan_command::parseFilter(c.text);
        ASSERT_TRUE(std::holds_alternative<plan_command::FilterError>(read)) << c.text;
        const auto& error = std::get<plan_command::FilterError>(read);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text;
        // Searched for anywhere in the message, so the text around the fragment may change without
        // failing the test.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(TextEscapes, WhateverTheBytes) {
    // The control bytes and 0xFF, which cannot occur in UTF-8, are written as their values, while
    // the two bytes of the accented letter form a character and stay.
    EXPECT_EQ(plan_command::quotedForMessage("a\x01\tb\xff\xc3\xa9"),
              "'a<byte 0x01><byte 0x09>b<byte 0xFF>\xc3\xa9'");
    EXPECT_EQ(plan_command::csvField("plain"), "plain");
    // The comma and the quotes make the field need quoting, and each inner quote is doubled.
    EXPECT_EQ(plan_command::csvField("a,\"b\""), "\"a,\"\"b\"\"\"");
    // A leading blank is enough to have the field quoted.
    EXPECT_EQ(plan_command::csvField(" lead"), "\" lead\"");
    // The line end is replaced by its escape instead of being kept inside quotes, so a record
    // stays on one line.
    EXPECT_EQ(plan_command::csvField("line\nend"), "line<byte 0x0A>end");
}

}  // namespace
