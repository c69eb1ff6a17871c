// A search run as spursweep runs it, on real files and a full device, with a machine that stands
// in for the terminations and the terminal: the whole file, the refusal, an overflow partway, a
// termination at a row start and a write that fails, each with its status and its message; the
// two readings of a search's hits into its families, its family table, and a scan's lines.
#include "sweep_command/command_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/termination.h"
#include "families/table.h"
#include "fixtures/results_fixture.h"
#include "platform_seam/command_entry.h"
#include "sweep_command/command.h"
#include "sweep_command/command_table.h"
#include "sweep_command/search_families.h"
#include "unit/families/chart_testing.h"
#include "unit/results/results_files.h"
#include "unit/sweep_command/command_testing.h"

namespace sweep_command {
namespace {

namespace fs = std::filesystem;
using sweep::SearchParameters;

// Ends the run at the row start it is told, and has no terminal. Its time moves on a second at
// each reading, so that every reading is a tick.
struct StandInMachine : SearchMachine {
    std::optional<int> rowStartsBeforeTermination;
    Clock::time_point time{};
    int outputChecks = 0;
    Clock::time_point now() override { return time += std::chrono::seconds(1); }
    void checkTermination() override {
        if (rowStartsBeforeTermination && (*rowStartsBeforeTermination)-- == 0) {
            throw core::TerminationRequested{143};
        }
    }
    void checkOutputReader() override { ++outputChecks; }
    std::optional<unsigned> progressColumns() override { return std::nullopt; }
    void showProgress(std::string_view) noexcept override { ADD_FAILURE() << "no terminal"; }
};

// The results file of the reference sweep, up to its end or its overflow.
std::string referenceFile(const SearchParameters& parameters) {
    return fixtures::resultsFile(parameters, {.sweep = fixtures::MadeBy::referenceSweep});
}

class CommandSearch : public ::testing::Test {
protected:
    CommandSearch() : folder_(testing_support::newScratchFolder("command_search_test")) {}
    ~CommandSearch() override { fs::remove_all(folder_); }

    Ending run(const SearchParameters& parameters, const std::string& path) {
        results::OpenedChannel file = platform::createOutputFile(path);
        EXPECT_TRUE(file.outcome.ok()) << path;
        return runSearch(parameters, {*file.channel, path, false, 4096}, machine_, 2);
    }
    std::string fileText() const {
        std::ifstream in(path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string path() const { return (folder_ / "results.txt").string(); }

    fs::path folder_;
    StandInMachine machine_;
};

// Every product a hit: 4 N, 4 M, 3 LO and 5 IF values, 48 rows of 5 hits.
const SearchParameters everyProduct{.rfLower = -1e30f,
                                    .rfUpper = 1e30f,
                                    .loLower = 1000.5,
                                    .loUpper = 1002.5,
                                    .ifLower = 10.5,
                                    .ifUpper = 14.5,
                                    .maxLoHarmonics = 2,
                                    .maxIfHarmonics = 2,
                                    .frequencyStep = 1};

TEST_F(CommandSearch, WritesTheWholeFileAndEndsWithStatusZero) {
    const Ending ending = run(everyProduct, path());
    EXPECT_EQ(ending.status, 0);
    EXPECT_TRUE(ending.messages.empty());
    const std::string file = fileText();
    EXPECT_EQ(file, referenceFile(everyProduct));
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2 + 48 * 5);
}

TEST_F(CommandSearch, RefusesASearchThatCouldNeverEndAfterTheHeadLines) {
    SearchParameters endless = everyProduct;
    endless.frequencyStep = 0;
    const Ending ending = run(endless, path());
    EXPECT_EQ(ending.status, refusalStatus);
    ASSERT_EQ(ending.messages.size(), 1u);
    EXPECT_EQ(ending.messages[0],
              "Frequency step value (MHz) must carry IF above its upper limit to end");
    EXPECT_EQ(fileText(), testing_support::resultsHead());
}

// The second IF value doubles past the Single range: one hit, then error 6 at the product.
TEST_F(CommandSearch, AnOverflowKeepsEveryHitBeforeIt) {
    const SearchParameters overflowing{.rfLower = -3.4e38f,
                                       .rfUpper = 3.4e38f,
                                       .loLower = 1,
                                       .loUpper = 3,
                                       .ifLower = 1e38f,
                                       .ifUpper = 3e38f,
                                       .maxLoHarmonics = 1,
                                       .maxIfHarmonics = 2,
                                       .frequencyStep = 1e38f};
    const Ending ending = run(overflowing, path());
    EXPECT_EQ(ending.status, failureStatus);
    ASSERT_EQ(ending.messages.size(), 1u);
    EXPECT_EQ(ending.messages[0], "Error 6  at pgm-ctr: 300 - overflow: value too large");
    const std::string file = fileText();
    EXPECT_EQ(file, referenceFile(overflowing));
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2 + 1);
}

// Rows of more hits than a block holds, so that the sweep also checks within rows: 16 rows of
// 5000 hits each. The termination passes on to the entry point, after the lines gathered. A row
// that starts a block is checked twice at its start (before the block is evaluated and as it is
// entered), so the sixth check comes after two rows or more.
TEST_F(CommandSearch, ATerminationAtARowStartKeepsTheRowsBeforeItWhole) {
    SearchParameters longRows = everyProduct;
    longRows.loUpper = longRows.loLower;
    longRows.ifLower = 1;
    longRows.ifUpper = 5000;
    machine_.rowStartsBeforeTermination = 5;
    try {
        run(longRows, path());
        ADD_FAILURE() << "no termination";
    } catch (const core::TerminationRequested& termination) {
        EXPECT_EQ(termination.exitStatus, 143);
    }
    const std::string file = fileText();
    const std::string whole = referenceFile(longRows);
    EXPECT_EQ(whole.substr(0, file.size()), file) << "a prefix of the file";
    const auto lines = std::count(file.begin(), file.end(), '\n');
    EXPECT_GT(lines, 2 + 5000) << "some rows";
    EXPECT_LT(lines, 2 + 16 * 5000) << "not all";
    EXPECT_EQ((lines - 2) % 5000, 0) << "whole rows";
}

TEST_F(CommandSearch, AWriteThatFailsNamesTheOutputAndItsCause) {
    const auto full = testing_support::fullDevice();
    if (!full) GTEST_SKIP() << "no device that is always full";
    const Ending ending = run(everyProduct, *full);
    EXPECT_EQ(ending.status, failureStatus);
    ASSERT_EQ(ending.messages.size(), 1u);
    EXPECT_EQ(ending.messages[0], *full + ": Error 61  at pgm-ctr: 250 - disk full");
}

// ---- the families of a search ----------------------------------------------------------------

// The family table of a results file, as spurchart reads it.
std::string tableOf(const std::string& file, families::Product wanted,
                    std::optional<double> maxOrder = std::nullopt) {
    families::AnalysisOptions options;
    options.maxOrder = maxOrder;
    const families::testing::Analysed analysed(file, wanted, options);
    return families::familyTable(*analysed.analysis, families::Digits::shortest);
}

// Takes every write and keeps nothing.
struct NullChannel final : results::MediaChannel {
    results::MediaOutcome write(std::string_view) override { return results::MediaOutcome::done(); }
    results::MediaOutcome close() noexcept override { return results::MediaOutcome::done(); }
};

const SearchParameters overflowing{.rfLower = -3.4e38f,
                                   .rfUpper = 3.4e38f,
                                   .loLower = 1,
                                   .loUpper = 3,
                                   .ifLower = 1e38f,
                                   .ifUpper = 3e38f,
                                   .maxLoHarmonics = 1,
                                   .maxIfHarmonics = 2,
                                   .frequencyStep = 1e38f};

// The hits of the first reading kept for the second, or swept again when there are more than
// are kept: the families either way those of the file, an overflow's of the hits before it.
TEST(HitReadings, FindTheFamiliesOfTheFileWhetherKeptOrSweptAgain) {
    const struct {
        const char* name;
        SearchParameters parameters;
        families::Product wanted;
        std::optional<double> maxOrder;
        std::size_t hits;
    } plans[] = {
        {"wideband, 2·LO − 1·IF wanted",
         fixtures::parametersOf(fixtures::widebandPlan),
         {2, -1},
         4,
         143222},
        {"low IF", fixtures::parametersOf(fixtures::lowIfPlan), {1, 1}, std::nullopt, 3865},
        {"an overflow after one hit", overflowing, {1, 1}, std::nullopt, 1},
    };
    for (const auto& plan : plans) {
        for (const std::size_t kept : {HitReadings::hitsKeptUnlessTold, plan.hits - 1}) {
            SCOPED_TRACE(std::string(plan.name) + ", " + std::to_string(kept) + " kept");
            NullChannel channel;
            StandInMachine machine;
            RunOutput output(machine, {channel, "standard output", false, 4096});
            HitReadings readings(output, machine, 2, kept);
            families::AnalysisOptions options;
            options.maxOrder = plan.maxOrder;
            families::FamilyReadings found(plan.wanted, options);
            const auto failure = readings.read(sweep::SweepPlan(plan.parameters), found);
            EXPECT_EQ(readings.sweptTwice(), kept < plan.hits);
            EXPECT_EQ(found.analysis().summary().hitCount(), plan.hits);
            EXPECT_TRUE(found.analysis().matchesSurvey());
            EXPECT_EQ(families::familyTable(found.analysis(), families::Digits::shortest),
                      tableOf(fixtures::resultsFile(plan.parameters), plan.wanted, plan.maxOrder));
            EXPECT_EQ(failure.has_value(), plan.parameters.rfLower == overflowing.rfLower);
        }
    }
}

TEST_F(CommandSearch, ATableIsTheFilesAndEndsAsTheSearchWould) {
    const struct {
        const char* name;
        SearchParameters parameters;
        int status;
        const char* message;
    } cases[] = {
        {"every product a hit", everyProduct, 0, ""},
        {"an overflow after one hit", overflowing, failureStatus,
         "Error 6  at pgm-ctr: 300 - overflow: value too large"},
        {"a search that could never end",
         [] {
             SearchParameters endless = everyProduct;
             endless.frequencyStep = 0;
             return endless;
         }(),
         refusalStatus, "Frequency step value (MHz) must carry IF above its upper limit to end"},
    };
    for (const auto& c : cases) {
        results::OpenedChannel output = platform::createOutputFile(path());
        const Ending ending = runTable({c.parameters, {1, 1}, std::nullopt},
                                       {*output.channel, path(), false, 4096}, machine_, 2);
        EXPECT_EQ(ending.status, c.status) << c.name;
        EXPECT_EQ(ending.messages,
                  (*c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}))
            << c.name;
        const std::string file = c.status == refusalStatus ? testing_support::resultsHead()
                                                           : fixtures::resultsFile(c.parameters);
        EXPECT_EQ(fileText(), tableOf(file, {1, 1})) << c.name;
    }
}

// What the terminal and the output were given, in order: "write", "draw TEXT" or "clear".
using Events = std::vector<std::string>;

struct LoggingChannel final : results::MediaChannel {
    Events& events;
    std::string bytes;
    explicit LoggingChannel(Events& log) : events(log) {}
    results::MediaOutcome write(std::string_view written) override {
        events.emplace_back("write");
        bytes += written;
        return results::MediaOutcome::done();
    }
    results::MediaOutcome close() noexcept override { return results::MediaOutcome::done(); }
};

struct TerminalMachine final : StandInMachine {
    Events& events;
    explicit TerminalMachine(Events& log) : events(log) {}
    std::optional<unsigned> progressColumns() override { return 80; }
    void showProgress(std::string_view bytes) noexcept override {
        const bool clears = bytes.size() > 1 && bytes.back() == '\r';
        events.push_back(clears ? "clear" : "draw " + std::string(bytes.substr(1)));
    }
};

// 4 N, 4 M and 2001 LO values, one IF value: 32016 rows of one hit each.
SearchParameters manyRows() {
    SearchParameters parameters = everyProduct;
    parameters.loUpper = 3000.5;
    parameters.ifUpper = parameters.ifLower;
    return parameters;
}

// A clock that moves 10 ms at each reading, which it counts, on a terminal.
struct TenMillisecondMachine final : StandInMachine {
    int readings = 0;
    int draws = 0;
    Clock::time_point now() override {
        ++readings;
        return time += std::chrono::milliseconds(10);
    }
    std::optional<unsigned> progressColumns() override { return 80; }
    void showProgress(std::string_view bytes) noexcept override {
        draws += bytes.find(" products (") != std::string_view::npos;
    }
};

// Four ticks a second by the machine's clock: the reader asked after and the line drawn at each,
// so that a closed pipe is seen within a quarter of a second while no hits come.
TEST(CommandSearchProgress, TicksFourTimesASecondByTheMachinesClock) {
    Events events;
    LoggingChannel channel(events);
    TenMillisecondMachine machine;
    EXPECT_EQ(runSearch(manyRows(), {channel, "standard output", false, 4096}, machine, 2).status,
              0);
    const int quarterSeconds = machine.readings / 25;  // of 10 ms each
    ASSERT_GE(quarterSeconds, 8) << machine.readings;
    EXPECT_GE(machine.outputChecks, quarterSeconds - 1) << machine.readings;
    EXPECT_LE(machine.outputChecks, quarterSeconds + 1) << machine.readings;
    EXPECT_GE(machine.draws, machine.outputChecks - 1);
    EXPECT_LE(machine.draws, machine.outputChecks);
}

// At every tick the gathered lines go out and the line is drawn again; where the lines show on
// the same terminal it is cleared before each hand-over, elsewhere only at the end.
TEST(CommandSearchProgress, IsDrawnAtTicksAndStepsAsideForLinesOnItsTerminal) {
    const SearchParameters search = manyRows();
    for (const bool onTerminal : {true, false}) {
        SCOPED_TRACE(onTerminal ? "lines on the terminal" : "lines elsewhere");
        Events events;
        LoggingChannel channel(events);
        TerminalMachine machine(events);
        const Ending ending =
            runSearch(search, {channel, "standard output", onTerminal, 4096}, machine, 2);
        EXPECT_EQ(ending.status, 0);
        EXPECT_EQ(channel.bytes, referenceFile(search));
        EXPECT_GT(machine.outputChecks, 10);
        std::size_t draws = 0, clears = 0, writesOverTheLine = 0;
        std::string lastProgress;
        for (const std::string& event : events) {
            if (event == "write") {
                writesOverTheLine += lastProgress.rfind("draw", 0) == 0;
            } else {
                (event == "clear" ? clears : draws) += 1;
                lastProgress = event;
            }
        }
        EXPECT_GT(draws, 10u);
        EXPECT_EQ(lastProgress, "clear") << "cleared at the end";
        if (onTerminal) {
            EXPECT_EQ(writesOverTheLine, 0u);
        } else {
            EXPECT_GT(writesOverTheLine, 0u);
            EXPECT_EQ(clears, 1u);
        }
        const std::string lastDraw = *std::find_if(events.rbegin(), events.rend(),
                                                   [](auto& e) { return e.rfind("draw", 0) == 0; });
        EXPECT_NE(lastDraw.find(" of 32016 products ("), std::string::npos) << lastDraw;
    }
}

}  // namespace
}  // namespace sweep_command

namespace sweep_command {
namespace {

// The answers a scan varies are its values, whatever their typed texts; the others are read as
// typed, and the first too large for a Single ends the run before the scan is planned.
TEST(CommandOf, ReadsTheAnswersButTheVariedOnesThenPlansTheScan) {
    const struct {
        std::vector<std::string> words;
        std::optional<Refusal> refusal;
    } cases[] = {
        {{"1", "2", "3", "4", "5", "6", "7", "8", "1E39", "--vary", "step", "1", "2", "1"}, {}},
        {{"1", "2", "3", "4", "5E38", "5E38", "7", "8", "9", "--vary", "if", "1E38", "1E38",
          "1E38"},
         {}},
        {{"1E39", "2", "3", "4", "5", "6", "7", "8", "9", "--vary", "step", "1", "2", "1"},
         Refusal{failureStatus, "RF_LOW: Error 6  at pgm-ctr: 110 - overflow: value too large"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "--vary", "step", "2", "1", "1"},
         Refusal{refusalStatus, "--vary: TO is below FROM"}},
        {{"1", "2", "3", "4", "5", "1E39", "7", "8", "9", "--table"},
         Refusal{failureStatus, "IF_HIGH: Error 6  at pgm-ctr: 115 - overflow: value too large"}},
    };
    for (const auto& c : cases) {
        const auto command = commandOf(std::get<SweepArguments>(parseCommandLine(c.words)));
        const auto* refusal = std::get_if<Refusal>(&command);
        ASSERT_EQ(refusal != nullptr, c.refusal.has_value()) << c.words[0] << " " << c.words[10];
        if (!refusal) continue;
        EXPECT_EQ(refusal->status, c.refusal->status) << refusal->message;
        EXPECT_EQ(refusal->message, c.refusal->message);
    }
}

// Its clock never moves, so no tick ever hands lines over; every row start is logged.
struct RowLoggingMachine final : StandInMachine {
    Events& events;
    explicit RowLoggingMachine(Events& log) : events(log) {}
    Clock::time_point now() override { return {}; }
    void checkTermination() override { events.emplace_back("row"); }
};

// The header first, then each value's line, each written before the next search sweeps a row.
TEST(CommandScan, WritesEachLineBeforeTheNextSearchStarts) {
    const CommandLine line = parseCommandLine({"100", "3000", "1000.1", "2000", "400", "500", "2",
                                               "2", "100", "--vary", "if-low", "300", "400", "25"});
    const auto command = commandOf(std::get<SweepArguments>(line));
    const auto& scan = std::get<ScanRequest>(std::get<Command>(command));
    Events events;
    LoggingChannel channel(events);
    RowLoggingMachine machine(events);
    const Ending ending = runScan(scan, {channel, "standard output", false, 4096}, machine, 2);
    EXPECT_EQ(ending.status, 0);
    ASSERT_EQ(std::count(events.begin(), events.end(), "write"), 1 + 5);
    EXPECT_EQ(events.front(), "write") << "the header before any search";
    EXPECT_EQ(events.back(), "write");
    for (std::size_t i = 1; i < events.size(); ++i) {
        EXPECT_FALSE(events[i] == "write" && events[i - 1] == "write") << "a search between";
    }
    EXPECT_EQ(std::count(channel.bytes.begin(), channel.bytes.end(), '\n'), 1 + 5);
}

}  // namespace
}  // namespace sweep_command
