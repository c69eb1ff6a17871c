// spurchart on results files that spursearch itself wrote in the pseudo-terminal: a search with
// several families, one without hits, one cut short by a full disk; checked against the hits of
// the same searches computed here with the sweep and the number text. And the bad inputs.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/results_format.h"
#include "e2e/spurchart_session.h"
#include "e2e/spursearch_session.h"
#include "number_text/number_text.h"
#include "sweep/sweep_records.h"
#include "unit/results_files.h"

namespace e2e {
namespace {

using testing_support::hitLineOf;
using testing_support::resultsHead;

// The number text of a value without its surrounding blanks, as the table shows it.
std::string trimmedText(float value) {
    const std::string text(number_text::formatNumber(value)->view());
    return text.substr(text[0] == ' ' ? 1 : 0, text.size() - (text[0] == ' ' ? 2 : 1));
}


// The table worked out from the hits: families in first order, extremes by Single value.
std::string expectedTable(const std::vector<sweep::SweepState>& hits) {
    struct Extremes {
        float low, high;
    };
    struct Family {
        float n, m;
        std::size_t hits = 0;
        Extremes lo, intermediate, rf;
    };
    std::vector<Family> families;
    for (const sweep::SweepState& hit : hits) {
        auto family = std::find_if(families.begin(), families.end(), [&](const Family& f) {
            return f.n == hit.loHarmonic && f.m == hit.ifHarmonic;
        });
        if (family == families.end()) {
            families.push_back({hit.loHarmonic,
                                hit.ifHarmonic,
                                0,
                                {hit.loFrequency, hit.loFrequency},
                                {hit.ifFrequency, hit.ifFrequency},
                                {hit.rfFrequency, hit.rfFrequency}});
            family = families.end() - 1;
        }
        ++family->hits;
        const auto widen = [](Extremes& e, float v) {
            e.low = std::min(e.low, v);
            e.high = std::max(e.high, v);
        };
        widen(family->lo, hit.loFrequency);
        widen(family->intermediate, hit.ifFrequency);
        widen(family->rf, hit.rfFrequency);
    }
    std::string table = "N\tM\thits\tLO from\tLO to\tIF from\tIF to\tRF from\tRF to\n";
    for (const Family& f : families) {
        table += trimmedText(f.n) + "\t" + trimmedText(f.m) + "\t" + std::to_string(f.hits);
        for (const Extremes* e : {&f.lo, &f.intermediate, &f.rf}) {
            table.append("\t").append(trimmedText(e->low)).append("\t").append(trimmedText(e->high));
        }
        table += "\n";
    }
    return table;
}

TEST(SpurchartOnSearchResults, TheTableOfASearchWithSeveralFamiliesAgreesWithItsHits) {
    const SearchRun& run = severalFamilies();
    ASSERT_GT(run.hits.size(), 17u) << "a search of several pages";
    std::string file = resultsHead();
    for (const auto& hit : run.hits) file += hitLineOf(hit);
    ASSERT_EQ(run.folder->read("several.txt"), file) << "the file spursearch wrote";

    const ProgramRun chart = runSpurchart({"several.txt"}, run.folder->path());
    EXPECT_EQ(chart.status, ExitStatus::ofCode(0)) << chart.errors;
    EXPECT_EQ(chart.output, expectedTable(run.hits));
    EXPECT_EQ(chart.errors, "");
    EXPECT_EQ(std::count(chart.output.begin(), chart.output.end(), '\n'), 6) << "five families";
}

TEST(SpurchartOnSearchResults, ASearchWithoutHitsGivesTheHeaderAndAChartThatSaysSo) {
    ScratchFolder folder;
    {
        PtySession session(spursearchLaunch(folder));
        ASSERT_TRUE(answerAll(
            session, {"990", "1010", "900", "900", "100", "100", "1", "1", "1", "none.txt"}));
        ASSERT_TRUE(session.waitForRow(6, endOfSearchRow));
        session.type("E");
        ASSERT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
    }
    ASSERT_EQ(folder.read("none.txt"), resultsHead());
    const ProgramRun chart = runSpurchart({"none.txt", "--svg", "none.svg"}, folder.path());
    EXPECT_EQ(chart.status, ExitStatus::ofCode(0)) << chart.errors;
    EXPECT_EQ(chart.output, expectedTable({}));
    EXPECT_NE(folder.read("none.svg").find("No hits"), std::string::npos);
}

TEST(SpurchartOnSearchResults, AFileCutShortByAFullDiskGivesItsWholeHitsAndAWarning) {
    const SearchRun& run = severalFamilies();
    constexpr std::size_t wholeHits = 5;
    std::string whole = resultsHead();
    for (std::size_t i = 0; i < wholeHits; ++i) whole += hitLineOf(run.hits[i]);
    // The limit falls inside the sixth hit's IF number, so that write is cut and the next fails.
    const std::size_t cutAt = whole.size() + 12;

    ScratchFolder folder;
    Launch launch = spursearchLaunch(folder);
    launch.limits = {{RLIMIT_FSIZE, cutAt}};
    PtySession session(launch);
    ASSERT_TRUE(answerAll(session, severalFamiliesAnswers("cut.txt")));
    ASSERT_EQ(session.waitForExit(), ExitStatus::ofCode(1));
    ASSERT_TRUE(session.waitForScreenContaining("Error 61  at pgm-ctr:"));
    const std::string cut = folder.read("cut.txt");
    ASSERT_EQ(cut, whole + hitLineOf(run.hits[wholeHits]).substr(0, 12)) << "cut mid-line";

    const ProgramRun chart = runSpurchart({"cut.txt"}, folder.path());
    EXPECT_EQ(chart.status, ExitStatus::ofCode(0)) << chart.errors;
    EXPECT_EQ(chart.output, expectedTable({run.hits.begin(), run.hits.begin() + wholeHits}));
    EXPECT_EQ(chart.errors,
              "spurchart: warning: cut.txt: line 8 is cut short (no line end, its hit "
              "incomplete); it is left out\n");
}

struct BadInputCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> file;  // written as "input.txt"
    int status;
    std::string message;  // a part of standard error
};

TEST(Spurchart, BadInputIsRefusedWithAClearMessageAndStatus2) {
    const std::string hit = "\t 1 \t 1 \t 100 \t 1000 \t 1100 \r\n";
    const BadInputCase cases[] = {
        {"a missing file", {"missing.txt"}, {}, 2, "missing.txt: cannot read it: No such file"},
        {"a folder", {"."}, {}, 2, ".: is a folder"},
        {"an empty file",
         {"input.txt"},
         "",
         2,
         "input.txt: not a results file: line 1: the file is empty"},
        {"a text file",
         {"input.txt"},
         "notes\r\n",
         2,
         "input.txt: not a results file: line 1: expected the heading line"},
        {"no lone TAB line",
         {"input.txt"},
         core::headingLine() + "\r\n" + hit,
         2,
         "line 2: expected a line holding a lone TAB"},
        {"a hit line with a letter",
         {"input.txt"},
         resultsHead() + hit + "\t 1 \t 1 \t 1O0 \t 1 \t 1 \r\n",
         2,
         "line 4: expected a hit line (five numbers, each after a TAB and ending in a blank); "
         "at column 12 expected a digit or the blank that ends a number, found 'O'"},
        {"a chart of a device",
         {"/dev/null", "--svg", "out.svg"},
         {},
         2,
         "the chart reads the file twice"},
        {"no file", {}, {}, 2, "spurchart: no results file given\nusage: spurchart FILE"},
        {"an unknown option",
         {"input.txt", "--pdf", "x"},
         resultsHead(),
         2,
         "unknown option --pdf\nusage:"},
        {"a chart into a missing folder",
         {"input.txt", "--svg", "missing/out.svg"},
         resultsHead(),
         1,
         "missing/out.svg: cannot write the chart: No such file or directory"},
    };
    for (const BadInputCase& c : cases) {
        ScratchFolder folder;
        if (c.file) std::ofstream(folder.path() / "input.txt", std::ios::binary) << *c.file;
        const ProgramRun chart = runSpurchart(c.arguments, folder.path());
        EXPECT_EQ(chart.status, ExitStatus::ofCode(c.status)) << c.name;
        EXPECT_NE(chart.errors.find(c.message), std::string::npos)
            << c.name << ": " << chart.errors;
        if (c.status == 2) {
            EXPECT_EQ(chart.output, "") << c.name << ": no table of bad input";
        }
    }
}

TEST(Spurchart, HelpGoesToStandardOutput) {
    ScratchFolder folder;
    const ProgramRun chart = runSpurchart({"--help"}, folder.path());
    EXPECT_EQ(chart.status, ExitStatus::ofCode(0));
    EXPECT_EQ(chart.output.rfind("usage: spurchart FILE [--svg OUT", 0), 0u) << chart.output;
}

}  // namespace
}  // namespace e2e
