// spursweep as a user runs it: its results file against the one spursearch writes in the
// pseudo-terminal for the same answers; a closed pipe, full devices, a file-size limit and a FIFO
// whose reader goes away; Ctrl-C, SIGTERM and Ctrl-Z in a shell; the progress line on a terminal
// and none elsewhere; its command line.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/spurchart_session.h"
#include "e2e/spursearch_session.h"
#include "fixtures/results_fixture.h"
#include "number_text/number_syntax.h"
#include "unit/results/results_files.h"

namespace e2e {
namespace {

using Words = std::vector<std::string>;

Launch spursweepLaunch(const Words& arguments, const ScratchFolder& folder) {
    Launch launch;
    launch.program = SPURSWEEP_BINARY;
    launch.arguments = arguments;
    launch.workingDirectory = folder.path().string();
    launch.output = Stream::pipe;
    launch.errors = Stream::pipe;
    return launch;
}

ProgramRun runSpursweep(const Words& arguments, const ScratchFolder& folder) {
    return runCollected(spursweepLaunch(arguments, folder));
}

Words plus(Words words, const Words& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// A plan's nine answers as the command line gives them: each Single in its shortest digits.
Words answersOf(const fixtures::Plan& plan) {
    Words answers;
    for (const float value : {plan.rfLower, plan.rfUpper, plan.loLower, plan.loUpper, plan.ifLower,
                              plan.ifUpper, plan.loHarmonics, plan.ifHarmonics, plan.step}) {
        char text[32];
        answers.emplace_back(text, std::to_chars(text, text + sizeof text, value).ptr);
    }
    return answers;
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// ---- the same results file as spursearch ----------------------------------------------------

struct Plan {
    const char* name;
    Words answers;      // the nine numbers
    int sweepStatus;    // spursweep's; spursearch ends with 0 after E, 1 after an error report
    const char* shown;  // the refusal or the report both show, with its explanation; or ""
    const char* subject = "";  // what spursweep's message names first
};

const Plan plans[] = {
    {"no hits", {"990", "1010", "900", "900", "100", "100", "1", "1", "1"}, 0, ""},
    {"16 hits, no pause", {"-1E9", "1E9", "1000", "1000", "100", "115", ".5", ".5", "1"}, 0, ""},
    {"17 hits, one pause", {"-1E9", "1E9", "1000", "1000", "100", "116", ".5", ".5", "1"}, 0, ""},
    {"18 hits", {"-1E9", "1E9", "1000", "1000", "100", "117", ".5", ".5", "1"}, 0, ""},
    {"34 hits, two pauses", {"-1E9", "1E9", "1000", "1000", "100", "133", ".5", ".5", "1"}, 0, ""},
    {"running sums and results of two screen rows",
     {"100", "3000", "1000.1", "2000", "400", "500", "2", "2", "100"},
     0,
     ""},
    {"the number syntax's odd forms, -.12E4 among them",
     {"-1.3e3", "-.12E4", "-1000.05MHz", "-999.5", "-2.5E2", "-2.4e2", "2", "&H3", "0.5x"},
     0,
     ""},
    {"text, 19 digits and 1E307 read as 0",
     {"abc", "1e4", "1234567890123456789", "10", "1E307", "5", "2", "2", "&B10"},
     0,
     ""},
    {"a product overflows after one hit",
     {"-3.4E38", "3.4E38", "1", "3", "1E38", "3E38", "1", "2", "1E38"},
     1,
     "Error 6  at pgm-ctr: 300 - overflow: value too large"},
    {"the IF step overflows after one row",
     {"-3.4E38", "3.4E38", "1", "1", "3E38", "3.4E38", "1", "1", "1E38"},
     1,
     "Error 6  at pgm-ctr: 301 - overflow: value too large"},
    {"an endless search: a step of 0",
     {"1", "2", "3", "4", "5", "6", "7", "8", "0"},
     2,
     "Frequency step value (MHz) must carry IF above its upper limit to end"},
    {"an endless search: a harmonic count of 1.3",
     {"1", "2", "3", "4", "5", "6", "1.3", "8", "1"},
     2,
     "Max number of LO harmonics must be 0.5, 1, 1.5 ... 16777216 to end"},
    {"an answer too large for a Single: no file",
     {"1E39", "2", "3", "4", "5", "6", "7", "8", "9"},
     1,
     "Error 6  at pgm-ctr: 110 - overflow: value too large",
     "RF_LOW: "},
};

TEST(SpursweepResults, AreByteForByteThoseOfSpursearchForTheSameAnswers) {
    Launch interactive;
    interactive.program = SPURSEARCH_BINARY;
    for (const Plan& plan : plans) {
        SCOPED_TRACE(plan.name);
        const SearchEnd search = searchToItsEnd(interactive, plus(plan.answers, {"r.txt"}));
        EXPECT_EQ(search.status, ExitStatus::ofCode(plan.sweepStatus == 1 ? 1 : 0));
        EXPECT_TRUE(search.screenAtEnd.find(plan.shown) != std::string::npos ||
                    search.transcript.find(plan.shown) != std::string::npos)
            << plan.shown;
        const std::string expectedErrors =
            *plan.shown ? std::string("spursweep: ") + plan.subject + plan.shown + "\n" : "";

        const ScratchFolder folder;
        const ProgramRun toFile = runSpursweep(plus(plan.answers, {"-o", "r.txt"}), folder);
        EXPECT_EQ(toFile.status, ExitStatus::ofCode(plan.sweepStatus));
        EXPECT_EQ(toFile.errors, expectedErrors);
        EXPECT_EQ(toFile.output, "");
        const bool made = std::filesystem::exists(folder.path() / "r.txt");
        ASSERT_EQ(made, search.file.has_value()) << "a file made by both or by neither";
        if (made) {
            EXPECT_EQ(firstDifference(*search.file, folder.read("r.txt")), "");
            EXPECT_EQ(folder.read("r.txt"), *search.file);
        }

        const ProgramRun toOutput = runSpursweep(plan.answers, folder);
        EXPECT_EQ(toOutput.status, ExitStatus::ofCode(plan.sweepStatus));
        EXPECT_EQ(toOutput.errors, expectedErrors);
        EXPECT_EQ(toOutput.output, search.file.value_or("")) << "on standard output";
    }
}

TEST(SpursweepResults, SpurchartReadsThemAsItReadsSpursearchs) {
    const SearchRun& run = severalFamilies();
    const ProgramRun sweep = runSpursweep(
        {"100", "3000", "1000.1", "2000", "400", "500", "2", "2", "100", "-o", "swept.txt"},
        *run.folder);
    ASSERT_EQ(sweep.status, ExitStatus::ofCode(0)) << sweep.errors;
    const ProgramRun fromSearch = runSpurchart({"several.txt"}, run.folder->path());
    const ProgramRun fromSweep = runSpurchart({"swept.txt"}, run.folder->path());
    EXPECT_EQ(fromSweep.status, ExitStatus::ofCode(0)) << fromSweep.errors;
    EXPECT_EQ(fromSweep.output, fromSearch.output);
    EXPECT_EQ(lineCount(fromSweep.output), 6u) << "five families";
}

// `spursweep ... | spurchart -`: standard input read whole and kept for the second reading, so
// the table, the chart and the CSV are those of the file; the chart names standard input.
TEST(SpursweepResults, PipeIntoSpurchartReadingStandardInput) {
    const ScratchFolder folder;
    const Words plan = {"2400", "2483.5", "2000", "2450", "50", "400", "3", "3", "10"};
    ASSERT_EQ(runSpursweep(plus(plan, {"-o", "plan.txt"}), folder).status, ExitStatus::ofCode(0));
    const ProgramRun fromFile =
        runSpurchart({"plan.txt", "--wanted", "1,2", "--csv", "file.csv"}, folder.path());
    Launch launch;
    launch.program = "/bin/bash";
    std::string sweep = SPURSWEEP_BINARY;
    for (const std::string& word : plan) sweep += " " + word;
    launch.arguments = {
        "-c", sweep + " | " + SPURCHART_BINARY +
                  " - --wanted 1,2 --csv piped.csv --svg piped.svg; echo \"${PIPESTATUS[*]}\" >&2"};
    launch.workingDirectory = folder.path().string();
    const ProgramRun piped = runCollected(launch);
    EXPECT_EQ(piped.errors, "0 0\n");
    EXPECT_EQ(piped.output, fromFile.output);
    EXPECT_EQ(lineCount(piped.output), 4u);
    EXPECT_EQ(folder.read("piped.csv"), folder.read("file.csv"));
    EXPECT_NE(folder.read("piped.svg").find(">Spur chart: standard input<"), std::string::npos);

    launch.arguments = {"-c", std::string(SPURCHART_BINARY) + " - < /dev/null"};
    const ProgramRun empty = runCollected(launch);
    EXPECT_EQ(empty.status, ExitStatus::ofCode(2));
    EXPECT_EQ(empty.errors.rfind("spurchart: standard input: not a results file: line 1: the file "
                                 "is empty",
                                 0),
              0u)
        << empty.errors;
    launch.arguments = {"-c", "printf 'x\\r\\n' | " + std::string(SPURCHART_BINARY) + " -"};
    const ProgramRun text = runCollected(launch);
    EXPECT_EQ(text.status, ExitStatus::ofCode(2));
    EXPECT_NE(text.errors.find("standard input: not a results file: line 1: expected the heading"),
              std::string::npos)
        << text.errors;
}

// A name is the file's: no device behind NULL: or SCRN:, and a file of that name is replaced.
TEST(SpursweepResults, GoToTheFileNamedWhateverItsName) {
    const ScratchFolder folder;
    const Words plan = {"899", "901", "900", "900", "100", "100", "2", "1", "1"};
    const std::string expected = runSpursweep(plan, folder).output;
    ASSERT_EQ(lineCount(expected), 3u) << "one hit";
    for (const std::string name : {"NULL:", "scrn:", "old.txt"}) {
        std::ofstream(folder.path() / name) << std::string(1000, 'x');
        const ProgramRun run = runSpursweep(plus(plan, {"-o", name}), folder);
        EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << name << ": " << run.errors;
        EXPECT_EQ(folder.read(name), expected) << name;
    }
}

// The wideband plan's 143,222 hits, whose lines spursweep's workers make, to a file and to a
// pipe: the bytes of the file that evaluating every product makes, as spursearch's sweep does.
TEST(SpursweepResults, ManyHitsAreTheBytesOfEveryProductEvaluated) {
    const ScratchFolder folder;
    const std::string expected =
        fixtures::resultsFile(fixtures::parametersOf(fixtures::widebandPlan));
    ASSERT_EQ(lineCount(expected), 2u + 143222u);
    const Words answers = answersOf(fixtures::widebandPlan);
    const ProgramRun toFile = runSpursweep(plus(answers, {"-o", "w.txt"}), folder);
    EXPECT_EQ(toFile.status, ExitStatus::ofCode(0)) << toFile.errors;
    EXPECT_EQ(firstDifference(expected, folder.read("w.txt")), "");
    const ProgramRun toOutput = runSpursweep(answers, folder);
    EXPECT_EQ(toOutput.status, ExitStatus::ofCode(0)) << toOutput.errors;
    EXPECT_EQ(firstDifference(expected, toOutput.output), "");
}

// ---- the family table ------------------------------------------------------------------------

// The file spursweep writes for the answers, and spurchart's table of it beside spursweep's.
TEST(SpursweepTable, IsWhatSpurchartPrintsForTheFileSpursweepWrites) {
    const struct {
        const char* name;
        Words answers;
        Words options;  // of both programs
        int status;
    } cases[] = {
        {"the 2.4 GHz plan",
         {"2400", "2483.5", "2000", "2450", "50", "400", "3", "3", "10"},
         {},
         0},
        {"wideband, 2·LO − 1·IF wanted, orders up to 4",
         answersOf(fixtures::widebandPlan),
         {"--wanted", "2,-1", "--max-order", "4"},
         0},
        {"low IF, 1·LO − 1·IF wanted", answersOf(fixtures::lowIfPlan), {"--wanted", "1,-1"}, 0},
        {"65 families, orders up to 9.5",
         answersOf(fixtures::sixtyFiveFamiliesPlan),
         {"--max-order", "9.5"},
         0},
        {"1,297,872 hits, more than are kept: swept again",
         {"2400", "2483.5", "2000", "2450", "125", "475", "3", "3", "0.2"},
         {},
         0},
        {"no hits", plans[0].answers, {}, 0},
        {"an overflow after one hit", plans[8].answers, {}, 1},
        {"an endless search", plans[10].answers, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder folder;
        const ProgramRun file = runSpursweep(plus(c.answers, {"-o", "r.txt"}), folder);
        ASSERT_EQ(file.status, ExitStatus::ofCode(c.status)) << file.errors;
        const ProgramRun chart = runSpurchart(plus({"r.txt"}, c.options), folder.path());
        ASSERT_EQ(chart.status, ExitStatus::ofCode(0)) << chart.errors;
        const ProgramRun table =
            runSpursweep(plus(plus(c.answers, {"--table"}), c.options), folder);
        EXPECT_EQ(table.status, file.status);
        EXPECT_EQ(table.errors, file.errors);
        EXPECT_EQ(table.output, chart.output);
    }
}

TEST(SpursweepTable, GoesToTheFileNamed) {
    const ScratchFolder folder;
    const ProgramRun toFile =
        runSpursweep(plus(plans[5].answers, {"--table", "-o", "t.txt"}), folder);
    EXPECT_EQ(toFile.status, ExitStatus::ofCode(0)) << toFile.errors;
    EXPECT_EQ(toFile.output, "");
    EXPECT_EQ(lineCount(folder.read("t.txt")), 6u) << "five families under the header";
}

// ---- the scan --------------------------------------------------------------------------------

using Cells = std::vector<std::string>;

// The TAB-separated cells of each line ended by LF.
std::vector<Cells> linesOf(const std::string& text) {
    std::vector<Cells> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        Cells cells(1);
        for (const char c : line) {
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back() += c;
        }
        lines.push_back(cells);
    }
    return lines;
}

// The scan's line of one search from its family table with every family, as spurchart prints
// it: the counts summed over its rows, the nearest the first smallest among the spurs of order
// up to K.
Cells scanLineFromTable(const std::string& value, const std::string& table, int orders) {
    const std::vector<Cells> rows = linesOf(table);
    std::vector<long> spurHits(orders + 1);
    long hits = 0;
    const Cells* nearest = nullptr;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Cells& row = rows[r];  // N M hits ... order nearest at LO at IF
        hits += std::stol(row[2]);
        const double order = std::stod(row[9]);
        if (row[0] == "1" && row[1] == "1") continue;
        if (order <= orders && order == std::floor(order))
            spurHits[int(order)] += std::stol(row[2]);
        if (order <= orders && !row[10].empty() &&
            (!nearest || std::stod(row[10]) < std::stod((*nearest)[10]))) {
            nearest = &row;
        }
    }
    Cells line = {value, std::to_string(hits), std::to_string(rows.size() - 1)};
    for (int order = 1; order <= orders; ++order) line.push_back(std::to_string(spurHits[order]));
    if (nearest) {
        const Cells& row = *nearest;
        line.insert(line.end(), {row[10], row[0] + "," + row[1], row[11], row[12]});
    } else {
        line.insert(line.end(), 4, "");
    }
    line.push_back("");
    return line;
}

// An IF range of the odd width 105 whose centre moves from 400 to 600: each line is that of the
// search of its edges typed, centre − 52.5 and centre + 52.5.
TEST(SpursweepScan, GivesTheLinesOfTheSeparateSearches) {
    const ScratchFolder folder;
    const Words plan = {"100", "3000", "1000.1", "2000", "395", "500", "2", "2", "100"};
    const ProgramRun scan =
        runSpursweep(plus(plan, {"--vary", "if", "400", "600", "50", "--max-order", "3"}), folder);
    ASSERT_EQ(scan.status, ExitStatus::ofCode(0)) << scan.errors;
    EXPECT_EQ(scan.errors, "");
    const std::vector<Cells> lines = linesOf(scan.output);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], (Cells{"if", "hits", "families", "order 1", "order 2", "order 3", "nearest",
                               "spur", "at LO", "at IF", "note"}));
    int nearestLines = 0;
    for (int k = 0; k < 5; ++k) {
        const int centre = 400 + 50 * k;
        Words answers = plan;
        answers[4] = std::to_string(centre - 53) + ".5";
        answers[5] = std::to_string(centre + 52) + ".5";
        const ProgramRun table = runSpursweep(plus(answers, {"--table"}), folder);
        ASSERT_EQ(table.status, ExitStatus::ofCode(0)) << table.errors;
        EXPECT_EQ(lines[k + 1], scanLineFromTable(std::to_string(centre), table.output, 3))
            << answers[4] << " to " << answers[5];
        nearestLines += !lines[k + 1][6].empty();
    }
    EXPECT_GT(nearestLines, 0) << "a spur comes near the wanted somewhere";
    const ProgramRun toFile = runSpursweep(
        plus(plan, {"--vary", "if", "400", "600", "50", "--max-order", "3", "-o", "scan.txt"}),
        folder);
    EXPECT_EQ(toFile.output, "");
    EXPECT_EQ(folder.read("scan.txt"), scan.output);
}

// The shortest digits of the Single a typed decimal gives.
std::string typedSingleText(const std::string& decimal) {
    const float single = number_text::roundEnteredNumber(number_text::takeNumberItem(decimal),
                                                         core::Site::rfUpperStore);
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, single).ptr);
}

// Each value computed from FROM and k·STEP, not summed: 0.7 and 1 exactly, and a step of 0.3
// that lands on its decimal a thousand values on.
// Four spurs exactly as near as each other, of orders 6, 3, 3 and 6 in sweep order: the nearest
// is the first of order 3. The order columns count the spurs' hits where the wanted is a hit.
TEST(SpursweepScan, NamesTheLowestOrderOfEquallyNearSpurs) {
    const ScratchFolder folder;
    const ProgramRun run = runSpursweep({"--vary", "if-low", "372", "372", "1", "--max-order", "9",
                                         "856", "1376", "744", "744", "372", "372", "4", "6", "1"},
                                        folder);
    EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    EXPECT_EQ(run.output.substr(run.output.find('\n') + 1),
              "372\t5\t5\t0\t0\t2\t0\t0\t2\t0\t0\t0\t0\t0,3\t744\t372\t\n");
}

// The spur table's levels against the wanted's own cell: the wanted 0, a spur above it positive.
TEST(SpursweepResults, SpurchartGivesLevelsRelativeToTheWanted) {
    const ScratchFolder folder;
    ASSERT_EQ(runSpursweep(
                  {"2400", "2483.5", "2000", "2450", "50", "400", "3", "3", "10", "-o", "plan.txt"},
                  folder)
                  .status,
              ExitStatus::ofCode(0));
    std::ofstream(folder.path() / "levels.txt") << "M\\N 0 1\n0 - -20\n1 -30 0\n2 - -62\n";
    const ProgramRun chart =
        runSpurchart({"plan.txt", "--wanted", "1,2", "--levels", "levels.txt", "--csv", "hits.csv"},
                     folder.path());
    EXPECT_EQ(chart.status, ExitStatus::ofCode(0)) << chart.errors;
    std::string levels;
    for (const Cells& row : linesOf(chart.output)) {
        levels += row[0] + "," + row[1] + "=" + row.back() + " ";
    }
    EXPECT_EQ(levels, "N,M=level 1,0=42 1,1=62 1,2=0 ");
    EXPECT_NE(folder.read("hits.csv").find("\n1,2,3,2000,220,2440,0,\n"), std::string::npos);
}

TEST(SpursweepScan, ValuesAreTheTypedDecimalsWithoutDrift) {
    const ScratchFolder folder;
    const Words tiny = {"1", "2", "3", "4", "5", "6", "1", "1", "1"};
    const ProgramRun tenths =
        runSpursweep(plus(tiny, {"--vary", "rf-high", "0", "1", ".1"}), folder);
    Cells values;
    for (const Cells& line : linesOf(tenths.output)) values.push_back(line[0]);
    EXPECT_EQ(values, (Cells{"rf-high", "0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8",
                             "0.9", "1"}));
    const ProgramRun thirds =
        runSpursweep(plus(tiny, {"--vary", "rf-high", "1000", "1300", "0.3"}), folder);
    const std::vector<Cells> lines = linesOf(thirds.output);
    ASSERT_EQ(lines.size(), 1002u);
    for (int k = 0; k <= 1000; ++k) {
        const std::string decimal = std::to_string(10000 + 3 * k) + "E-1";
        EXPECT_EQ(lines[k + 1][0], typedSingleText(decimal)) << decimal;
    }
}

// Values whose search cannot run: a step that could never end, an overflow of the search, and
// an edge beyond a Single; the scan goes on and ends with status 0.
TEST(SpursweepScan, GivesAValueThatCannotRunItsLineWithTheReason) {
    const ScratchFolder folder;
    const ProgramRun steps =
        runSpursweep({"100", "3000", "1000.1", "2000", "400", "500", "2", "2", "100", "--vary",
                      "step", "-100", "100", "100", "--max-order", "1"},
                     folder);
    EXPECT_EQ(steps.status, ExitStatus::ofCode(0));
    EXPECT_EQ(steps.errors, "");
    const std::string endless =
        "\t\t\t\t\t\t\t\tFrequency step value (MHz) must carry IF above its upper limit to end\n";
    EXPECT_EQ(steps.output,
              "step\thits\tfamilies\torder 1\tnearest\tspur\tat LO\tat IF\tnote\n"
              "-100" +
                  endless + "0" + endless + "100\t99\t5\t40\t400\t1,0\t1000.1\t400\t\n");
    const ProgramRun overflows =
        runSpursweep({"-3.4E38", "3.4E38", "1", "3", "1E38", "3E38", "1", "2", "1E38", "--vary",
                      "if-high", "3E38", "4E38", "1E38", "--max-order", "1"},
                     folder);
    EXPECT_EQ(overflows.status, ExitStatus::ofCode(0));
    EXPECT_EQ(overflows.output,
              "if-high\thits\tfamilies\torder 1\tnearest\tspur\tat LO\tat IF\tnote\n"
              "3e+38\t\t\t\t\t\t\t\tError 6  at pgm-ctr: 300 - overflow: value too large\n"
              "4e+38\t\t\t\t\t\t\t\tIF_HIGH: Error 6  at pgm-ctr: 115 - overflow: value too "
              "large\n");
}

// Refused before anything is written: the output file is not made.
TEST(SpursweepScan, RefusesAScanThatCannotBeRun) {
    const Words nine = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const struct {
        Words options;
        const char* firstLine;
        bool usage;
    } cases[] = {
        {{"--vary", "step", "1", "2", "0"}, "spursweep: --vary: STEP must be above 0", false},
        {{"--vary", "step", "2", "1", "1"}, "spursweep: --vary: TO is below FROM", false},
        {{"--vary", "if", "0", "1", "1E-18"},
         "spursweep: --vary: a value or an edge needs more than the 18 digits of a typed number",
         false},
        {{"--vary", "band", "1", "2", "1"},
         "spursweep: --vary: NAME is rf-low, rf-high, lo-low, lo-high, if-low, if-high, "
         "lo-harmonics, if-harmonics, step, if or lo; not band",
         true},
        {{"--vary", "lo", "1", "2", "1", "--table"},
         "spursweep: --table and --vary print different things: give one",
         true},
        {{"--vary", "lo", "1", "2", "1", "--max-order", "101"},
         "spursweep: --max-order: K must be a whole number from 1 to 100 with --vary",
         true},
    };
    for (const auto& c : cases) {
        const ScratchFolder folder;
        const ProgramRun run = runSpursweep(plus(plus(nine, c.options), {"-o", "out.txt"}), folder);
        EXPECT_EQ(run.status, ExitStatus::ofCode(2)) << c.firstLine;
        EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), c.firstLine);
        EXPECT_EQ(run.errors.find("\nUsage: spursweep") != std::string::npos, c.usage)
            << c.firstLine;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.txt")) << c.firstLine;
    }
}

// The 2.4 GHz plan at a step of 0.25 MHz, its IF range's centre moved by 5 MHz a hundred times:
// a search of 9 · 10^7 products and about a million hits a line.
const Words ifScanOfThe24GHzPlan = {"2400", "2483.5", "2000",   "2450", "50", "400", "3",
                                    "3",    "0.25",   "--vary", "if",   "50", "545", "5"};

// Ctrl-C or SIGTERM between the lines, or during a search: the lines so far, each whole.
TEST(SpursweepScan, ASignalEndsItWithTheLinesSoFarWhole) {
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        const ScratchFolder folder;
        PtySession session(spursweepLaunch(ifScanOfThe24GHzPlan, folder));
        ASSERT_TRUE(session.waitUntil([&] { return lineCount(session.standardOutput()) >= 3; },
                                      "two lines of the scan"));
        session.sendSignal(signalNumber);
        EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + signalNumber));
        EXPECT_EQ(session.standardError(), "");
        const std::string output = session.standardOutput();
        EXPECT_EQ(output.back(), '\n');
        const std::vector<Cells> lines = linesOf(output);
        EXPECT_LT(lines.size(), 101u);
        for (const Cells& line : lines) EXPECT_EQ(line.size(), 13u) << line[0];
        EXPECT_EQ(lines[1][0], "50");
    }
}

// ---- the README's example --------------------------------------------------------------------

// The README's scan as it stands there, run by a shell with spursweep on its path: every line of
// its output as the README shows it.
TEST(SpursweepReadme, TheIfScanPrintsWhatTheReadmeShows) {
    std::ifstream file(README_FILE, std::ios::binary);
    std::string command, expected;
    for (std::string line; std::getline(file, line);) {
        if (command.empty()) {
            if (line.starts_with("    $ spursweep ") && line.find("--vary") != std::string::npos) {
                command = line.substr(6);
            }
        } else if (line.starts_with("    ")) {
            expected += line.substr(4) + "\n";
        } else {
            break;
        }
    }
    ASSERT_FALSE(command.empty()) << "no scan in " << README_FILE;
    ASSERT_GT(lineCount(expected), 2u) << command;
    const ScratchFolder folder;
    Launch launch;
    launch.program = "/bin/bash";
    launch.arguments = {"-c", command};
    launch.workingDirectory = folder.path().string();
    const std::string programs = std::filesystem::path(SPURSWEEP_BINARY).parent_path().string();
    const char* path = std::getenv("PATH");
    launch.environment = {{"PATH", programs + ":" + (path ? path : "/usr/bin:/bin")}};
    launch.output = Stream::pipe;
    launch.errors = Stream::pipe;
    const ProgramRun run = runCollected(launch);
    EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(linesOf(run.output), linesOf(expected)) << command;
    EXPECT_EQ(run.output, expected) << command;
}

// A new reader meets a command to run on the README's first screen of 24 lines.
TEST(SpursweepReadme, ItsFirstCommandIsOnItsFirstScreen) {
    std::ifstream file(README_FILE, std::ios::binary);
    int row = 1;
    std::string line;
    while (std::getline(file, line) && !line.starts_with("    ")) ++row;
    EXPECT_LE(row, 24) << "the README's first command: " << line;
}

// The README's tour as a reader follows it in a folder where ./build holds the programs and
// ./examples the plans: the answers typed into spursearch as the tour shows them, at its prompts,
// then each command the tour gives, which must end with status 0 and print what the tour shows
// under it.
TEST(SpursweepReadme, TheTourRunsAsTheReadmeShowsIt) {
    std::ifstream file(README_FILE, std::ios::binary);
    std::vector<std::string> tour;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("## ")) {
            if (!tour.empty()) break;
            if (line == "## A five-minute tour") tour.push_back(line);
        } else if (!tour.empty()) {
            tour.push_back(line);
        }
    }
    ASSERT_FALSE(tour.empty()) << "no tour in " << README_FILE;
    Words answers;
    struct Step {
        std::string command;
        std::string output;
    };
    std::vector<Step> steps;
    bool underCommand = false;  // the lines of a code block after a command are its output
    for (const std::string& line : tour) {
        const bool code = line.starts_with("    ");
        const std::size_t asked = line.find(" ? ");
        if (line.starts_with("    $ ")) {
            steps.push_back({line.substr(6), ""});
            underCommand = true;
        } else if (code && underCommand) {
            steps.back().output += line.substr(4) + "\n";
        } else if (code && steps.empty() && asked != std::string::npos) {
            ASSERT_LT(answers.size(), std::size(promptTexts)) << line;
            EXPECT_EQ(line.substr(4, asked + 2 - 4), promptTexts[answers.size()] + "?") << line;
            answers.push_back(line.substr(asked + 3));
        } else if (!code) {
            underCommand = false;
        }
    }
    ASSERT_EQ(answers.size(), 10u) << "the tour's answers";
    ASSERT_GE(steps.size(), 3u) << "the tour's commands";

    Launch interactive;
    interactive.program = SPURSEARCH_BINARY;
    const SearchEnd search = searchToItsEnd(interactive, answers);
    ASSERT_TRUE(search.file.has_value()) << "the tour's search wrote no " << answers.back();
    const ScratchFolder folder;
    std::ofstream(folder.path() / answers.back(), std::ios::binary) << *search.file;
    std::filesystem::create_directory_symlink(std::filesystem::path(SPURSWEEP_BINARY).parent_path(),
                                              folder.path() / "build");
    std::filesystem::create_directory_symlink(
        std::filesystem::path(README_FILE).parent_path() / "examples", folder.path() / "examples");
    for (const Step& step : steps) {
        Launch launch;
        launch.program = "/bin/bash";
        launch.arguments = {"-c", step.command};
        launch.workingDirectory = folder.path().string();
        launch.output = Stream::pipe;
        launch.errors = Stream::pipe;
        const ProgramRun run = runCollected(launch);
        EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << step.command << ": " << run.errors;
        if (!step.output.empty()) {
            EXPECT_EQ(run.output, step.output) << step.command;
        }
    }
}

// ---- outputs that fail or go away ------------------------------------------------------------

// The wideband plan: 143,222 hits, a results file of 4.2 MB.
const Words widebandPlan = answersOf(fixtures::widebandPlan);
// 6.6 x 10^16 products without a hit, far longer than any test waits: whole-number LO and IF
// values on both sides of 0 and a band between two whole numbers, which most rows cross without a
// product in it, so that even rows decided from their ends take a binary search each, in 3 x 10^10
// rows.
const Words endlessInPractice = {"0.25",    "0.75", "-1000000", "1000000", "-1000000",
                                 "1000000", "64",   "64",       "1"};

std::string quoted(const Words& words) {
    std::string line;
    for (const std::string& word : words) line += " '" + word + "'";
    return line;
}

// A shell runs `pipeline`, in which SPURSWEEP stands for the program, and then reports the exit
// status of each of its commands on standard error.
ProgramRun shellRun(const std::string& pipeline, const ScratchFolder& folder) {
    std::string command = pipeline;
    command.replace(command.find("SPURSWEEP"), 9, std::string("timeout 300 ") + SPURSWEEP_BINARY);
    Launch launch;
    launch.program = "/bin/bash";
    launch.arguments = {"-c", command + "; echo \"${PIPESTATUS[*]}\" >&2"};
    launch.workingDirectory = folder.path().string();
    return runCollected(launch, std::chrono::seconds(120));
}

// `head` leaves after its lines; spursweep ends quietly at its next write, or, in a search whose
// hits have stopped coming, within a few ticks of noticing that nobody reads it. The shell has
// waited for both when it reports their statuses.
TEST(SpursweepOutput, APipeWhoseReaderLeavesEndsItQuietly) {
    const ScratchFolder folder;
    const struct {
        const char* name;
        Words plan;
        int lines;
    } cases[] = {
        {"hits keep coming", widebandPlan, 3},
        {"no hits come", endlessInPractice, 2},
        {"a scan", ifScanOfThe24GHzPlan, 3},
    };
    for (const auto& c : cases) {
        const ProgramRun run = shellRun(
            "SPURSWEEP" + quoted(c.plan) + " | head -n " + std::to_string(c.lines), folder);
        EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << c.name;
        EXPECT_TRUE(run.errors == "141 0\n" || run.errors == "0 0\n")
            << c.name << ": " << run.errors;
        EXPECT_EQ(lineCount(run.output), std::size_t(c.lines)) << c.name;
        if (c.plan.size() == 9) {
            EXPECT_EQ(run.output.substr(0, 26), testing_support::resultsHead()) << c.name;
        }
    }
}

TEST(SpursweepOutput, AFullDeviceEndsItWithItsCause) {
    const ScratchFolder folder;
    const ProgramRun named = runSpursweep(plus(widebandPlan, {"-o", "/dev/full"}), folder);
    EXPECT_EQ(named.status, ExitStatus::ofCode(1));
    EXPECT_EQ(named.errors, "spursweep: /dev/full: Error 61  at pgm-ctr: 250 - disk full\n");
    const ProgramRun redirected =
        shellRun("SPURSWEEP" + quoted(widebandPlan) + " > /dev/full", folder);
    EXPECT_EQ(redirected.errors,
              "spursweep: standard output: Error 61  at pgm-ctr: 250 - disk full\n1\n");
    const ProgramRun help = shellRun("SPURSWEEP --help > /dev/full", folder);
    EXPECT_EQ(help.errors,
              "spursweep: standard output: Error 61  at pgm-ctr: 250 - disk full\n1\n");
}

// The results file of a search as spursweep writes it, made here by the sweep and the line
// writer: its first `bytes` bytes at least.
std::string expectedFile(const fixtures::Plan& plan, std::size_t bytes) {
    return fixtures::resultsFile(fixtures::parametersOf(plan), {.atLeastBytes = bytes});
}

// The limit falls inside a line: the disk takes what it can, and the file is that much of it.
TEST(SpursweepOutput, AFileSizeLimitKeepsEveryByteBeforeIt) {
    const ScratchFolder folder;
    constexpr std::size_t limit = 100000;
    Launch launch = spursweepLaunch(plus(widebandPlan, {"-o", "cut.txt"}), folder);
    launch.limits = {{RLIMIT_FSIZE, limit}};
    const ProgramRun run = runCollected(launch);
    EXPECT_EQ(run.status, ExitStatus::ofCode(1));
    EXPECT_EQ(run.errors, "spursweep: cut.txt: Error 61  at pgm-ctr: 250 - disk full\n");
    EXPECT_EQ(folder.read("cut.txt"), expectedFile(fixtures::widebandPlan, limit).substr(0, limit));
}

// The reader reads the first bytes and leaves: a search whose hits keep coming fails at its next
// write, and one whose hits have stopped coming, or a scan between its lines, within a few ticks
// of the reader leaving, as on standard output; either is error 72, a device fault.
TEST(SpursweepOutput, AFifoWhoseReaderLeavesIsAFailedWrite) {
    const struct {
        const char* name;
        Words plan;
        std::size_t bytes;
    } cases[] = {
        {"hits keep coming", widebandPlan, 100},
        {"no hits come", endlessInPractice, 26},
        {"a scan whose search has no hits",
         plus(endlessInPractice, {"--vary", "rf-low", "90000", "90001", "1"}), 10},
    };
    for (const auto& c : cases) {
        const ScratchFolder folder;
        const std::string fifo = (folder.path() / "fifo").string();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        PtySession session(spursweepLaunch(plus(c.plan, {"-o", "fifo"}), folder));
        const int reader = ::open(fifo.c_str(), O_RDONLY);
        ASSERT_GE(reader, 0);
        std::string bytes(c.bytes, '\0');
        EXPECT_EQ(::read(reader, bytes.data(), bytes.size()), ssize_t(bytes.size())) << c.name;
        ::close(reader);
        EXPECT_EQ(session.waitForExit(std::chrono::seconds(60)), ExitStatus::ofCode(1)) << c.name;
        EXPECT_EQ(session.standardError(),
                  "spursweep: fifo: Error 72  at pgm-ctr: 250 - disk or device fault\n")
            << c.name;
    }
}

// ---- workers ---------------------------------------------------------------------------------

// The threads of a search that runs on as it is, on the CPUs `cpus` (taskset's list): once its
// workers have started, their number stays.
std::size_t threadsOfASearchOn(const std::string& cpus, const ScratchFolder& folder) {
    Launch launch = spursweepLaunch(plus(endlessInPractice, {"-o", "/dev/null"}), folder);
    launch.arguments.insert(launch.arguments.begin(), {"-c", cpus, launch.program});
    launch.program = "/usr/bin/taskset";
    PtySession session(launch);
    const std::filesystem::path tasks = "/proc/" + std::to_string(session.processId()) + "/task";
    const auto threads = [&] {
        std::error_code error;
        std::size_t count = 0;
        for (auto it = std::filesystem::directory_iterator(tasks, error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            ++count;
        }
        return count;
    };
    // The progress line's first tick comes after the workers have started.
    EXPECT_TRUE(session.waitUntil([&] { return threads() > 1; }, "the workers started"));
    session.waitForQuiet(std::chrono::milliseconds(300), std::chrono::seconds(2));
    const std::size_t count = threads();
    session.sendSignal(SIGTERM);
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + SIGTERM));
    return count;
}

// The default path: one worker for each usable CPU, as the affinity mask gives them; each test
// passes its own worker count to the sweep, so only the program shows this.
TEST(SpursweepWorkers, OneForEachUsableCpu) {
    if (std::thread::hardware_concurrency() < 2 || ::access("/usr/bin/taskset", X_OK) != 0) {
        GTEST_SKIP() << "needs two CPUs and taskset";
    }
    const ScratchFolder folder;
    EXPECT_EQ(threadsOfASearchOn("0,1", folder), threadsOfASearchOn("0", folder) + 1);
}

// ---- signals ---------------------------------------------------------------------------------

// Every product a hit, 2.56 * 10^9 of them: far more lines than a test waits for.
constexpr fixtures::Plan everyProductPlan{-1e30f, 1e30f, 1, 100000, 1, 100, 8, 8, 1};
const Words everyProduct = answersOf(everyProductPlan);

// What a signal leaves: whole lines, each as the search writes it.
testing::AssertionResult exactPrefixOfWholeLines(const std::string& text) {
    if (text.size() < 26) return testing::AssertionFailure() << "not even the head lines";
    if (text.substr(text.size() - 2) != "\r\n") return testing::AssertionFailure() << "a part line";
    const std::string expected = expectedFile(everyProductPlan, text.size());
    if (expected.compare(0, text.size(), text) != 0) {
        return testing::AssertionFailure()
               << firstDifference(expected.substr(0, text.size()), text);
    }
    return testing::AssertionSuccess();
}

// Into a pipe that the harness reads only while it waits, so that a write waits when the signal
// comes as often as not; into a file, where a write never waits.
TEST(SpursweepSignals, EndTheSearchWithAnExactPrefixOfWholeLines) {
    const struct {
        const char* name;
        int signalNumber;
        bool toFile;
    } cases[] = {
        {"SIGINT, standard output a pipe", SIGINT, false},
        {"SIGTERM, standard output a pipe", SIGTERM, false},
        {"SIGTERM, a file", SIGTERM, true},
        {"SIGINT, a file", SIGINT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder folder;
        Launch launch =
            spursweepLaunch(c.toFile ? plus(everyProduct, {"-o", "f.txt"}) : everyProduct, folder);
        // Should the signal go amiss, the file ends at this limit with error 61.
        launch.limits = {{RLIMIT_FSIZE, std::uint64_t{1} << 28}};
        PtySession session(launch);
        const auto written = [&] {
            if (!c.toFile) return session.standardOutput().size();
            std::error_code ignored;
            return std::size_t(std::filesystem::file_size(folder.path() / "f.txt", ignored));
        };
        ASSERT_TRUE(session.waitUntil([&] { return written() + 1 > (1u << 20) + 1; }, "1 MB"));
        session.sendSignal(c.signalNumber);
        EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + c.signalNumber));
        EXPECT_EQ(session.standardError(), "");
        const std::string text = c.toFile ? folder.read("f.txt") : session.standardOutput();
        EXPECT_TRUE(exactPrefixOfWholeLines(text));
    }
}

// The state letter of the child of `parent` that runs `program` (R, S, T, ...), from /proc; empty
// while there is none.
std::string childState(int parent, const std::string& program) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream statFile(entry.path() / "stat");
        std::string stat;
        if (!std::getline(statFile, stat)) continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after its last ')'.
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string state;
        int parentId = 0;
        fields >> state >> parentId;
        std::error_code failed;
        const auto executable = std::filesystem::read_symlink(entry.path() / "exe", failed);
        if (parentId == parent && !failed && executable == program) return state;
    }
    return {};
}

// An interactive shell in the terminal, with job control: Ctrl-Z stops spursweep as it stops any
// command, fg continues it, Ctrl-C ends it.
TEST(SpursweepSignals, CtrlZStopsItInAShellAndCtrlCEndsIt) {
    const ScratchFolder folder;
    Launch launch;
    launch.program = "/bin/bash";
    launch.arguments = {"--norc", "--noprofile", "-i"};
    launch.environment = {{"PS1", "ready> "}, {"HISTFILE", "/dev/null"}};
    launch.workingDirectory = folder.path().string();
    PtySession shell(launch);
    const std::string program = std::filesystem::canonical(SPURSWEEP_BINARY).string();
    const auto state = [&] { return childState(shell.processId(), program); };
    ASSERT_TRUE(shell.waitForScreenContaining("ready>"));
    shell.type(program + quoted(endlessInPractice) + " -o out.txt\r");
    ASSERT_TRUE(shell.waitUntil([&] { return !state().empty() && state() != "T"; }, "running"));
    shell.type(keys::ctrl('z'));
    ASSERT_TRUE(shell.waitUntil([&] { return state() == "T"; }, "stopped"));
    ASSERT_TRUE(shell.waitForScreenContaining("Stopped"));
    shell.type("fg\r");
    ASSERT_TRUE(shell.waitUntil([&] { return !state().empty() && state() != "T"; }, "running"));
    shell.type(keys::ctrl('c'));
    ASSERT_TRUE(shell.waitUntil([&] { return state().empty(); }, "ended"));
    shell.type("echo status=$?\r");
    ASSERT_TRUE(shell.waitForScreenContaining("status=130"));
    shell.type("exit\r");
    EXPECT_TRUE(shell.waitForExit().has_value());
    EXPECT_EQ(folder.read("out.txt"), testing_support::resultsHead());
}

// ---- the progress line -----------------------------------------------------------------------

TEST(SpursweepProgress, ShowsOnATerminalAndIsClearedAtTheEnd) {
    const ScratchFolder folder;
    Launch launch = spursweepLaunch(plus(endlessInPractice, {"-o", "out.txt"}), folder);
    launch.errors = Stream::terminal;
    PtySession session(launch);
    ASSERT_TRUE(session.waitForRowContaining(1, " products ("));
    const std::string line = session.rowText(1);
    EXPECT_NE(line.find(" of 6.55e16 products ("), std::string::npos) << line;
    EXPECT_NE(line.find("/s, "), std::string::npos) << line;
    EXPECT_NE(line.find(" left, 0 hits"), std::string::npos) << line;
    EXPECT_LE(line.size(), 79u);
    session.sendSignal(SIGINT);
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(130));
    EXPECT_EQ(session.rowText(1), "") << "cleared";
    EXPECT_EQ(session.cursor(), (Position{1, 1}));
}

TEST(SpursweepProgress, IsNotWrittenWhereStandardErrorIsNoTerminal) {
    const ScratchFolder folder;
    PtySession session(spursweepLaunch(endlessInPractice, folder));
    // The head lines go out at the first tick, where a progress line would first be drawn.
    ASSERT_TRUE(
        session.waitUntil([&] { return session.standardOutput().size() >= 26; }, "the head lines"));
    ASSERT_TRUE(session.waitForQuiet(std::chrono::milliseconds(600)));
    session.sendSignal(SIGTERM);
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(143));
    EXPECT_EQ(session.standardError(), "");
    EXPECT_EQ(session.standardOutput(), testing_support::resultsHead());
}

// ---- the command line ------------------------------------------------------------------------

TEST(SpursweepCommandLine, HelpAndVersionGoToStandardOutputAndErrorsToStandardError) {
    const ScratchFolder folder;
    const ProgramRun help = runSpursweep({"--help"}, folder);
    EXPECT_EQ(help.status, ExitStatus::ofCode(0));
    EXPECT_NE(help.output.find("Usage: spursweep"), std::string::npos);
    EXPECT_EQ(help.errors, "");
    const ProgramRun version = runSpursweep({"--version"}, folder);
    EXPECT_EQ(version.output, "spursweep " SPURSEARCH_VERSION "\n");
    const ProgramRun tooFew = runSpursweep({"1", "2"}, folder);
    EXPECT_EQ(tooFew.status, ExitStatus::ofCode(2));
    EXPECT_EQ(tooFew.output, "");
    EXPECT_EQ(tooFew.errors.rfind("spursweep: LO_LOW is required\nUsage: spursweep", 0), 0u)
        << tooFew.errors;
    // A name or an argument reaches the terminal as text, never as a command to it.
    const ProgramRun hostileWord =
        runSpursweep({"1", "2", "3", "4", "5", "6", "7", "8", "9", "\x1b]0;X\x07\xff"}, folder);
    EXPECT_EQ(hostileWord.errors.substr(0, hostileWord.errors.find('\n')),
              "spursweep: The following argument was not expected: <byte 0x1B>]0;X<byte "
              "0x07><byte 0xFF>");
    const ProgramRun hostileName = runSpursweep(
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "-o", "missing/\x1b[2J\xc2\x9b.txt"}, folder);
    EXPECT_EQ(hostileName.status, ExitStatus::ofCode(1));
    EXPECT_EQ(hostileName.errors,
              "spursweep: missing/<byte 0x1B>[2J<byte 0xC2><byte 0x9B>.txt: Error 76  at "
              "pgm-ctr: 200 - path not found\n");
}

}  // namespace
}  // namespace e2e
