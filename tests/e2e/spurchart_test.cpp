// spurchart on results files that spursearch itself wrote in the pseudo-terminal (a search with
// several families, one without hits, one cut short by a full disk) and on the wideband plan's
// file written here as spursearch writes it: the table, its order, nearest and level columns and
// the CSV checked against the hits of the same searches worked out directly. And the bad inputs,
// the outputs that would overwrite an input, and the outputs that cannot be written.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "e2e/chart_expectations.h"
#include "e2e/spurchart_session.h"
#include "e2e/spursearch_session.h"
#include "fixtures/results_fixture.h"
#include "unit/results/results_files.h"

namespace e2e {
namespace {

using testing_support::hitLineOf;
using testing_support::resultsHead;

// Starts from the default Expectations, which stand for a run without options, and lets the
// callback change just the fields a case needs. That makes it one expression, so a changed
// expectation can stand inside a call or an initializer of a table of cases.
Expectations expecting(const std::function<void(Expectations&)>& set) {
    Expectations expectations;
    set(expectations);
    return expectations;
}

// The expected table is worked out from hits computed in this process by the reference sweep, not
// from the file, so spursearch's file and spurchart's reading of it are both checked against the
// same source.
TEST(SpurchartOnSearchResults, TheTableOfASearchWithSeveralFamiliesAgreesWithItsHits) {
    const SearchRun& run = severalFamilies();
    // A page holds 17 hits, the number by which severalFamilies() divides to find how many pause
    // keys to type. More than 17 hits therefore means that the search went through at least one
    // page pause.
    ASSERT_GT(run.hits.size(), 17u) << "a search of several pages";
    std::string file = resultsHead();
    for (const auto& hit : run.hits) file += hitLineOf(hit);
    // An ASSERT, because the table comparisons below mean nothing if the file holds other hits
    // than run.hits.
    ASSERT_EQ(run.folder->read("several.txt"), file) << "the file spursearch wrote";

    const ProgramRun chart = runSpurchart({"several.txt"}, run.folder->path());
    EXPECT_EQ(chart.status, ExitStatus::ofCode(0)) << chart.errors;
    EXPECT_EQ(chart.output, expectedTable(run.hits));
    EXPECT_EQ(chart.errors, "");
    // Six line ends are the header and one row for each of the five families.
    EXPECT_EQ(std::count(chart.output.begin(), chart.output.end(), '\n'), 6) << "five families";
    const ProgramRun digits = runSpurchart({"several.txt", "--file-digits"}, run.folder->path());
    EXPECT_EQ(digits.output,
              expectedTable(run.hits, expecting([](auto& e) { e.fileDigits = true; })));
    // 1000.1 as a float is 1000.0999755859375, and adding the step of 100 gives exactly
    // 1100.0999755859375, which is 1100.099975585938 in 16 digits. Finding it shows that
    // --file-digits keeps the file's digits and does not round them to 1100.1.
    EXPECT_NE(digits.output.find("1100.099975585938"), std::string::npos) << "a running sum";
}

// Runs each case with --csv added, so that one run is checked twice: its table against
// expectedTable and its CSV against expectedCsv, both given the same hits and the same
// Expectations. An option that changes the output needs its counterpart set in the case's
// Expectations.
TEST(SpurchartOnSearchResults, NearestOrderLevelAndTheCsvAgreeWithTheHitsOfTheFile) {
    // A real search by spursearch, and the wideband plan's 143,222 hits in 24 families.
    const SearchRun& run = severalFamilies();
    // Declared before the cases, which keep pointers to its path and to wideHits; both must
    // outlive the loop over them.
    ScratchFolder wide;
    const auto wideHits = fixtures::hitsOf(fixtures::widebandPlan);
    std::ofstream(wide.path() / "wide.txt", std::ios::binary) << fixtures::resultsText(wideHits);
    // Columns are |N| from 0 to 3 and rows are |M| from 0 to 2; a '-' means that the pair has no
    // level. levelOf below holds the same numbers a second time, so a change here must be made
    // there too.
    const std::string levels =
        "# a mixer's spurs, |N| across\nM\\N  0    1    2    3\n0    -  -20  -35  -50\n"
        "1  -30    0  -40  -45\n2  -60  -55  -65    -\n";
    // The level expected for a pair of orders, found by magnitude because the spur table has no
    // signs: N = -2, M = 1 gives table[1][2], -40. The levels here are 0 or less, so a 1 can mark
    // the two '-' cells.
    const auto levelOf = [](float n, float m) -> std::optional<double> {
        const double table[3][4] = {{1, -20, -35, -50}, {-30, 0, -40, -45}, {-60, -55, -65, 1}};
        const int orderN = static_cast<int>(std::abs(n)), orderM = static_cast<int>(std::abs(m));
        // The bounds are tested before the table is indexed, and the order of the || terms keeps
        // it so. A pair off the table, such as N = 4, gets no level, just as a '-' cell does.
        if (orderN > 3 || orderM > 2 || table[orderM][orderN] > 0) return std::nullopt;
        return table[orderM][orderN];
    };
    // The folder and the hits are held by pointer, so that the 143,222 wideband hits are not
    // copied into each case that uses them.
    const struct {
        const char* name;
        const std::filesystem::path* folder;
        const char* file;
        const std::vector<sweep::SweepState>* hits;
        std::vector<std::string> options;
        Expectations expected;
    } cases[] = {
        {"several", &run.folder->path(), "several.txt", &run.hits, {}, {}},
        {"several, wanted 1,0",
         &run.folder->path(),
         "several.txt",
         &run.hits,
         {"--wanted", "1,0"},
         expecting([](auto& e) { e.wantedM = 0; })},
        {"several, file digits and levels",
         &run.folder->path(),
         "several.txt",
         &run.hits,
         {"--file-digits", "--levels", "levels.txt"},
         expecting([&](auto& e) {
             e.levelOf = levelOf;
             e.fileDigits = true;
         })},
        {"wideband", &wide.path(), "wide.txt", &wideHits, {}, {}},
        {"wideband, order at most 4",
         &wide.path(),
         "wide.txt",
         &wideHits,
         {"--max-order", "4", "--levels", "levels.txt"},
         expecting([&](auto& e) {
             e.maxOrder = 4;
             e.levelOf = levelOf;
         })},
        {"wideband, -40 dBc or more",
         &wide.path(),
         "wide.txt",
         &wideHits,
         {"--levels", "levels.txt", "--below", "-40"},
         expecting([&](auto& e) {
             // The limit is meant as the lowest level that stays, as the case's name says: in the
             // table above a pair at exactly -40, such as |N| = 2, |M| = 1, lies on the boundary.
             e.levelOf = levelOf;
             e.below = -40;
         })},
        {"several, both filters",
         &run.folder->path(),
         "several.txt",
         &run.hits,
         {"--levels", "levels.txt", "--below", "-25", "--max-order", "1"},
         expecting([&](auto& e) {
             // The two limits meet among the lowest orders: the table gives -20 for |N| = 1, |M| =
             // 0 and -30 for |N| = 0, |M| = 1, so -25 falls between them.
             e.levelOf = levelOf;
             e.below = -25;
             e.maxOrder = 1;
         })},
    };
    for (const auto& c : cases) {
        // The stream is a temporary that is destroyed at the end of the statement, so the file is
        // flushed and closed before spurchart starts. It is written for each case, also for those
        // that do not name it.
        std::ofstream(*c.folder / "levels.txt") << levels;
        // Cases that share a folder also share the name hits.csv, so the file must be read back
        // before the next case runs.
        std::vector<std::string> arguments = {c.file, "--csv", "hits.csv"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun chart = runSpurchart(arguments, *c.folder);
        EXPECT_EQ(chart.status, ExitStatus::ofCode(0)) << c.name << ": " << chart.errors;
        EXPECT_EQ(chart.output, expectedTable(*c.hits, c.expected)) << c.name;
        std::ifstream csv(*c.folder / "hits.csv", std::ios::binary);
        const std::string written{std::istreambuf_iterator<char>(csv), {}};
        // The texts are compared inside EXPECT_TRUE because EXPECT_EQ would print both on a
        // failure, and the wideband CSV has a line for each of many thousands of hits.
        EXPECT_TRUE(written == expectedCsv(*c.hits, c.expected)) << c.name;
    }
    // The wideband plan's co-channel families: the wanted's own RF, at some tuning state.
    const ProgramRun chart = runSpurchart({"wide.txt"}, wide.path());
    // The leading line end ties the match to the start of a row, and the last TAB makes the final
    // 0 a whole field, so that a longer number cannot match.
    EXPECT_NE(chart.output.find("\n0\t4\t9624\t500\t900\t251\t274\t1004\t1096\t4\t0\t"),
              std::string::npos)
        << chart.output;
}

// A results file with its two opening lines and no hit is valid input: the run ends with status 0,
// the table is its header alone, and the SVG is still written, with a text in place of the data.
TEST(SpurchartOnSearchResults, ASearchWithoutHitsGivesTheHeaderAndAChartThatSaysSo) {
    ScratchFolder folder;
    {
        PtySession session(spursearchLaunch(folder));
        // Harmonic maxima of 1 let N and M take -1 and 0, by the rule that makes a maximum of 2
        // run from -2 to 1. With LO 900 and IF 100 the sums are 0, -100, -900 and -1000, and none
        // lies in the band 990 to 1010.
        ASSERT_TRUE(answerAll(
            session, {"990", "1010", "900", "900", "100", "100", "1", "1", "1", "none.txt"}));
        // With no hits there is no page pause to answer, so the end-of-search line comes up
        // without a further key, and E is typed only once it is there.
        ASSERT_TRUE(session.waitForRow(6, endOfSearchRow));
        session.type("E");
        ASSERT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
    }
    // Confirms that the search found nothing, without which the expectations below would test
    // another case.
    ASSERT_EQ(folder.read("none.txt"), resultsHead());
    const ProgramRun chart = runSpurchart({"none.txt", "--svg", "none.svg"}, folder.path());
    EXPECT_EQ(chart.status, ExitStatus::ofCode(0)) << chart.errors;
    EXPECT_EQ(chart.output, expectedTable({}));
    EXPECT_NE(folder.read("none.svg").find("No hits"), std::string::npos);
}

// Makes spursearch itself leave a file that stops inside a line, by a file-size limit on its
// process, and then checks that spurchart counts the whole hits, drops the part line and still
// ends with status 0.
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
    // No pause keys are typed here: the run ends at the sixth hit, before the first page of 17 is
    // full.
    ASSERT_TRUE(answerAll(session, severalFamiliesAnswers("cut.txt")));
    ASSERT_EQ(session.waitForExit(), ExitStatus::ofCode(1));
    ASSERT_TRUE(session.waitForScreenContaining("Error 61  at pgm-ctr:"));
    const std::string cut = folder.read("cut.txt");
    // Proves that the cut fell where it was planned. Had it fallen at a line end, spurchart would
    // have had no part line to warn about.
    ASSERT_EQ(cut, whole + hitLineOf(run.hits[wholeHits]).substr(0, 12)) << "cut mid-line";

    const ProgramRun chart = runSpurchart({"cut.txt"}, folder.path());
    EXPECT_EQ(chart.status, ExitStatus::ofCode(0)) << chart.errors;
    EXPECT_EQ(chart.output, expectedTable({run.hits.begin(), run.hits.begin() + wholeHits}));
    EXPECT_EQ(chart.errors,
              "spurchart: warning: cut.txt: line 8 is cut short (no line end, its hit "
              "incomplete); it is left out\n")
        << "said once, though the file is read twice";
}

// One command line that must fail. An absent file leaves input.txt out of the folder, whereas an
// empty string creates it with no bytes; the two lead to different messages. Status 2 stands for
// refused input or arguments, and 1 for an output that cannot be written.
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
        {"lines that end in CR alone",
         {"input.txt"},
         core::headingLine() + "\r\t\r",
         2,
         "input.txt: not a results file: line 1: the lines end in CR alone"},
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
        {"a device", {"/dev/null"}, {}, 2, "/dev/null: spurchart reads the file twice"},
        {"no file", {}, {}, 2, "spurchart: no results file given\nusage: spurchart FILE"},
        {"an unknown option",
         {"input.txt", "--pdf", "x"},
         resultsHead(),
         2,
         "unknown option --pdf\nusage:"},
        {"a bad level",
         {"input.txt", "--levels", "levels.txt"},
         resultsHead(),
         2,
         "levels.txt: not a spur table: line 4, column 7: expected a level in dBc (such as "
         "-35) or '-' for none, found '-3S'"},
        {"a missing spur table",
         {"input.txt", "--levels", "none.txt"},
         resultsHead(),
         2,
         "none.txt: cannot read it: No such file"},
        {"a control byte in a cell of the spur table",
         {"input.txt", "--levels", "escapes.txt"},
         resultsHead(),
         2,
         "escapes.txt: not a spur table: line 2, column 5: expected a level in dBc (such as "
         "-35) or '-' for none, found '-2<byte 0x1B>]0;X<byte 0x07><byte 0x1B>[2J'"},
        {"a name of controls and bytes that are no UTF-8",
         {"ctl\x01\x1b[31m\xff\xfe.txt"},
         {},
         2,
         "spurchart: ctl<byte 0x01><byte 0x1B>[31m<byte 0xFF><byte 0xFE>.txt: cannot read it"},
        {"an option of controls",
         {"input.txt", "--\x1b]0;X\x07"},
         resultsHead(),
         2,
         "--<byte 0x1B>]0;X<byte 0x07>"},
        {"an endless device as the spur table",
         {"input.txt", "--levels", "/dev/zero"},
         resultsHead(),
         2,
         "spurchart: /dev/zero: a spur table is read whole; give a regular file, not a pipe or "
         "device\n"},
        {"a folder as the spur table",
         {"input.txt", "--levels", "."},
         resultsHead(),
         2,
         "spurchart: .: is a folder\n"},
        {"a spur table of more than 4 MB",
         {"input.txt", "--levels", "large.txt"},
         resultsHead(),
         2,
         "spurchart: large.txt: a spur table is at most 4 MB; this file is larger\n"},
        {"a chart into a missing folder",
         {"input.txt", "--svg", "missing/out.svg"},
         resultsHead(),
         1,
         "spurchart: missing/out.svg: Error 76  at pgm-ctr: 200 - path not found\n"},
    };
    // The spur tables are written for each case, whether or not it names one, and each case has a
    // new folder, so nothing left by one run can change the next.
    for (const BadInputCase& c : cases) {
        ScratchFolder folder;
        if (c.file) std::ofstream(folder.path() / "input.txt", std::ios::binary) << *c.file;
        std::ofstream(folder.path() / "levels.txt") << "# typed\nM\\N 0 1\n0 -   -30\n1 -40 -3S\n";
        std::ofstream(folder.path() / "escapes.txt")
            << "M\\N 0 1\n0 - -2\033]0;X\007\033[2J\n1 -30 0\n";
        std::ofstream(folder.path() / "large.txt") << "M\\N 0\n0 -1\n";
        // Grows the small table with zero bytes to 4,194,305 bytes, one more than 4 x 2^20, so the
        // case tests the limit at its edge.
        std::filesystem::resize_file(folder.path() / "large.txt", (4 << 20) + 1);
        const ProgramRun chart = runSpurchart(c.arguments, folder.path());
        EXPECT_EQ(chart.status, ExitStatus::ofCode(c.status)) << c.name;
        EXPECT_NE(chart.errors.find(c.message), std::string::npos)
            << c.name << ": " << chart.errors;
        // The one case with status 1 has good input and a chart that cannot be written, so its
        // standard output is left unchecked.
        if (c.status == 2) {
            EXPECT_EQ(chart.output, "") << c.name << ": no table of bad input";
        }
        // The byte is taken as unsigned: as a signed char, bytes from 0x80 up would be negative,
        // and valid UTF-8 would be counted as control bytes. 0xFE and 0xFF occur nowhere in UTF-8,
        // and the line end is the one control byte allowed.
        EXPECT_EQ(std::count_if(chart.errors.begin(), chart.errors.end(),
                                [](unsigned char b) {
                                    return (b < ' ' && b != '\n') || b == 0x7F || b >= 0xFE;
                                }),
                  0)
            << c.name << ": a control byte or no UTF-8 reached the terminal";
    }
}

// spurchart with its standard output opened by a shell, as `spurchart ... >> file` does.
ProgramRun runSpurchartInShell(const std::string& redirection,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& folder) {
    Launch launch;
    launch.program = "/bin/sh";
    // With -c, the word after the script becomes $0 and the rest become $@, so the program and its
    // arguments reach exec without being parsed by the shell; the redirection is part of the
    // script and is parsed. exec replaces the shell, so the status collected is spurchart's own.
    launch.arguments = {"-c", "exec \"$0\" \"$@\" " + redirection, SPURCHART_BINARY};
    launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
    launch.workingDirectory = folder.string();
    return runCollected(launch);
}

ProgramRun runSpurchartAppendingTo(const std::string& file,
                                   const std::vector<std::string>& arguments,
                                   const std::filesystem::path& folder) {
    // Appending matters: with > the shell would empty the file before spurchart starts, and no
    // check could save it. The quotes let the name hold blanks, but not a single quote.
    return runSpurchartInShell(">> '" + file + "'", arguments, folder);
}

// Each run in a folder of its own: res.txt, levels.txt, the folder sub, link.txt a symbolic
// link to res.txt and hard.txt a hard link of it.
struct SameFileCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;             // a part of it
    // When null, spurchart is run directly and its standard output is collected; otherwise the
    // shell opens this file for it.
    const char* appendTo = nullptr;  // the file standard output is appended to, as by >>
};

// The names in a pair mostly differ while the file is the same, so comparing names would miss
// them. In the case of two outputs out.svg does not exist yet, so the match has to be found
// without opening an existing file. In the last case the shell has already created out.csv.
const SameFileCase sameFileCases[] = {
    {"the same name",
     {"res.txt", "--svg", "res.txt"},
     "--svg res.txt is the same file as the results file res.txt"},
    {"through a symbolic link",
     {"res.txt", "--html", "link.txt"},
     "--html link.txt is the same file as the results file res.txt"},
    {"through a hard link",
     {"res.txt", "--csv", "hard.txt"},
     "--csv hard.txt is the same file as the results file res.txt"},
    {"the spur table",
     {"res.txt", "--levels", "levels.txt", "--csv", "sub/../levels.txt"},
     "--csv sub/../levels.txt is the same file as --levels levels.txt"},
    {"two outputs",
     {"res.txt", "--svg", "out.svg", "--html", "./out.svg"},
     "--html ./out.svg is the same file as --svg out.svg"},
    {"standard output appended to the results file",
     {"res.txt"},
     "standard output is the same file as the results file res.txt",
     "res.txt"},
    {"standard output through a symbolic link",
     {"res.txt"},
     "standard output is the same file as the results file res.txt",
     "link.txt"},
    {"standard output through a hard link",
     {"res.txt"},
     "standard output is the same file as the results file res.txt",
     "hard.txt"},
    {"standard output to the spur table",
     {"res.txt", "--levels", "levels.txt"},
     "standard output is the same file as --levels levels.txt",
     "levels.txt"},
    {"standard output to an output",
     {"res.txt", "--csv", "out.csv"},
     "standard output is the same file as --csv out.csv",
     "out.csv"},
};

// The inputs are compared byte for byte after each run, because an exit status of 2 alone would
// not show that the refusal came before the output was opened and emptied.
TEST(Spurchart, RefusesAnOutputThatIsItsInputAndLeavesTheInputAsItWas) {
    const SearchRun& run = severalFamilies();
    const std::string results = run.folder->read("several.txt");
    const std::string levels = "M\\N 0 1\n0 - -30\n1 -40 0\n";
    for (const SameFileCase& c : sameFileCases) {
        ScratchFolder folder;
        std::ofstream(folder.path() / "res.txt", std::ios::binary) << results;
        std::ofstream(folder.path() / "levels.txt", std::ios::binary) << levels;
        // Without this folder the path sub/../levels.txt would not resolve, and the case would
        // fail for another reason.
        std::filesystem::create_directory(folder.path() / "sub");
        // The target is relative to the link's own folder, not to the test's working directory.
        std::filesystem::create_symlink("res.txt", folder.path() / "link.txt");
        std::filesystem::create_hard_link(folder.path() / "res.txt", folder.path() / "hard.txt");
        const ProgramRun chart =
            c.appendTo ? runSpurchartAppendingTo(c.appendTo, c.arguments, folder.path())
                       : runSpurchart(c.arguments, folder.path());
        EXPECT_EQ(chart.status, ExitStatus::ofCode(2)) << c.name;
        EXPECT_NE(chart.errors.find(c.message), std::string::npos)
            << c.name << ": " << chart.errors;
        // Says something only for the runs without a redirection. When standard output goes to a
        // file, the comparisons of the files below do this work.
        EXPECT_EQ(chart.output, "") << c.name << ": nothing written, the table neither";
        EXPECT_EQ(folder.read("res.txt"), results) << c.name;
        EXPECT_EQ(folder.read("levels.txt"), levels) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.svg")) << c.name;
        // Reading a missing file gives an empty text here, so this holds both when out.csv was
        // never made and when the shell made it empty.
        EXPECT_EQ(folder.read("out.csv"), "") << c.name;
    }
}

// A full disk ends the run as it ends spursweep's, whichever output meets it: status 1, and the
// output's name with the report and what it means.
TEST(Spurchart, AnOutputThatCannotBeWrittenEndsWithStatus1AndItsCause) {
    // Opening /dev/full succeeds and each write to it fails with "no space", so these cases reach
    // the failure at a write or at the final flush, not at the open. Help and version are included
    // because they too must not report success for text that was lost.
    const SearchRun& run = severalFamilies();
    for (const char* option : {"--svg", "--html", "--csv", "--json"}) {
        const ProgramRun chart =
            runSpurchart({"several.txt", option, "/dev/full"}, run.folder->path());
        EXPECT_EQ(chart.status, ExitStatus::ofCode(1)) << option;
        EXPECT_EQ(chart.errors, "spurchart: /dev/full: Error 61  at pgm-ctr: 250 - disk full\n")
            << option;
    }
    // Standard output a full disk: the table, the help and the version.
    for (const char* argument : {"several.txt", "--help", "--version"}) {
        const ProgramRun chart = runSpurchartInShell("> /dev/full", {argument}, run.folder->path());
        EXPECT_EQ(chart.status, ExitStatus::ofCode(1)) << argument;
        EXPECT_EQ(chart.errors,
                  "spurchart: standard output: Error 61  at pgm-ctr: 250 - disk full\n")
            << argument;
    }
}

// The outputs of a file of 65 families and about 27,000 hits, each larger than a file-size limit
// of 1 KiB: the disk takes what it can up to the limit, as it takes spursweep's results, and the
// run ends as on a full disk.
TEST(Spurchart, AFileSizeLimitEndsTheRunAsAFullDiskDoes) {
    ScratchFolder folder;
    fixtures::writeResultsFile((folder.path() / "res.txt").string(),
                               fixtures::sixtyFiveFamiliesPlan);
    // The options are shell text, so the table's redirection can stand in the same column as the
    // named outputs. Each must contain its file's name, which the loop looks up and replaces.
    const struct {
        const char* name;
        const char* options;
        const char* file;
    } cases[] = {
        {"the page", "--html big.html", "big.html"},
        {"the CSV", "--csv big.csv", "big.csv"},
        {"the JSON", "--json big.json", "big.json"},
        {"the table", "> big.txt", "big.txt"},
    };
    for (const auto& c : cases) {
        const std::string unlimited = std::string(c.file) + ".whole";
        std::string wholeOptions = c.options;
        // Turns "--csv big.csv" into "--csv big.csv.whole", and "> big.txt" into ">
        // big.txt.whole", so the unlimited run makes the same output under another name.
        wholeOptions.replace(wholeOptions.find(c.file), std::string(c.file).size(), unlimited);
        Launch launch;
        launch.program = "/bin/bash";
        launch.workingDirectory = folder.path().string();
        launch.arguments = {"-c", std::string("exec \"$0\" res.txt ") + wholeOptions,
                            SPURCHART_BINARY};
        ASSERT_EQ(runCollected(launch).status, ExitStatus::ofCode(0)) << c.name;
        // bash counts ulimit -f in units of 1024 bytes, where other shells may use 512, so the
        // shell must stay bash. The limit passes through exec to spurchart. Crossing it also
        // raises SIGXFSZ, which by default kills a process, so status 1 means that the program
        // outlived the signal.
        launch.arguments = {"-c", std::string("ulimit -f 1; exec \"$0\" res.txt ") + c.options,
                            SPURCHART_BINARY};
        const ProgramRun limited = runCollected(launch);
        EXPECT_EQ(limited.status, ExitStatus::ofCode(1)) << c.name;
        // The comparison goes through std::string to compare the characters and not two pointers.
        const std::string name = c.file == std::string("big.txt") ? "standard output" : c.file;
        EXPECT_EQ(limited.errors,
                  "spurchart: " + name + ": Error 61  at pgm-ctr: 250 - disk full\n")
            << c.name;
        const std::string whole = folder.read(unlimited);
        // An output of 1024 bytes or fewer would fit under the limit, and the limited run would
        // prove nothing.
        ASSERT_GT(whole.size(), 1024u) << c.name;
        // The file must hold exactly the first 1024 bytes: the write that crosses the limit is
        // taken in part, and what it stored stays.
        EXPECT_EQ(folder.read(c.file), whole.substr(0, 1024)) << c.name;
    }
}

// `head` leaves after its line; spurchart ends quietly at its next write to the pipe, as
// spursweep does, or has written its table by then. The shell reports both statuses.
TEST(Spurchart, APipeWhoseReaderLeavesEndsItQuietly) {
    ScratchFolder folder;
    fixtures::writeResultsFile((folder.path() / "res.txt").string(),
                               fixtures::sixtyFiveFamiliesPlan);
    for (const char* options : {"", " --file-digits", " --help"}) {
        Launch launch;
        launch.program = "/bin/bash";
        launch.workingDirectory = folder.path().string();
        // There is no exec here, since bash has to outlive the pipeline to print PIPESTATUS, an
        // array that plain sh lacks. It prints to standard error, so standard output carries only
        // what head passed on.
        launch.arguments = {"-c",
                            std::string("\"$0\" res.txt") + options +
                                " | head -c 10; echo \" ${PIPESTATUS[*]}\" >&2",
                            SPURCHART_BINARY};
        const ProgramRun run = runCollected(launch);
        // 141 is 128 + 13, a death by SIGPIPE; 0 comes when the output was written before head
        // closed the pipe. Since the whole text is compared, any message from spurchart would fail
        // the test as well.
        EXPECT_TRUE(run.errors == " 141 0\n" || run.errors == " 0 0\n") << options << run.errors;
        EXPECT_EQ(run.output.size(), 10u) << options;
    }
}

// A termination while a write waits for a FIFO's reader, who has taken nothing yet: the run ends
// with 128 + the signal and without a word, and the reader then gets whole lines of the CSV, as
// far as it went.
TEST(Spurchart, ATerminationWhileAWriteWaitsEndsItWithWholeLines) {
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        ScratchFolder folder;
        fixtures::writeResultsFile((folder.path() / "res.txt").string(),
                                   fixtures::sixtyFiveFamiliesPlan);
        // An undisturbed run gives the full CSV, against which the interrupted one is checked as a
        // prefix.
        ASSERT_EQ(runSpurchart({"res.txt", "--csv", "whole.csv"}, folder.path()).status,
                  ExitStatus::ofCode(0));
        const std::string fifo = (folder.path() / "fifo").string();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // The reading end is opened first and without blocking: this open returns although there
        // is no writer yet, and spurchart's own open then finds a reader and does not wait.
        // Nothing is read until spurchart has ended, so its writes must come to a halt.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        Launch launch;
        launch.program = SPURCHART_BINARY;
        launch.arguments = {"res.txt", "--csv", "fifo"};
        launch.workingDirectory = folder.path().string();
        launch.output = Stream::pipe;
        launch.errors = Stream::pipe;
        PtySession session(launch);
        // The FIFO full, or nearly: it takes 64 KiB on Linux, a run of whole lines at a time, where
        // the CSV is about 400 KB.
        ASSERT_TRUE(session.waitUntil(
            [&] {
                int waiting = 0;
                return ::ioctl(reader, FIONREAD, &waiting) == 0 && waiting >= 60000;
            },
            "the FIFO full"));
        session.sendSignal(signalNumber);
        // The expected values are exit codes, 143 for SIGTERM and 130 for SIGINT.
        EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + signalNumber));
        EXPECT_EQ(session.standardError(), "");
        std::string csv;
        char bytes[4096];
        // The writer has ended, so the reads take what the FIFO still holds and then return 0,
        // which ends the loop.
        for (ssize_t count; (count = ::read(reader, bytes, sizeof bytes)) > 0;) {
            csv.append(bytes, std::size_t(count));
        }
        ::close(reader);
        const std::string whole = folder.read("whole.csv");
        // An ASSERT, because back() on an empty string is undefined.
        ASSERT_FALSE(csv.empty());
        EXPECT_EQ(csv.back(), '\n') << "a part line";
        EXPECT_LT(csv.size(), whole.size());
        EXPECT_EQ(whole.compare(0, csv.size(), csv), 0) << "not a prefix of the CSV";
    }
}

namespace {

// The bytes the process has read through read(2) so far, from /proc/PID/io; 0 once it has ended.
std::uint64_t bytesReadBy(int processId) {
    std::istringstream io(PtySession::processFile(processId, "io"));
    std::string name;
    std::uint64_t count = 0;
    // Each line of the file is a name with its colon and then a number, so the two are read as
    // pairs. A text that is empty or lacks rchar ends the loop and gives 0.
    while (io >> name >> count) {
        if (name == "rchar:") return count;
    }
    return 0;
}

// Whether the process holds the file open.
bool holdsOpen(int processId, const std::filesystem::path& file) {
    // With an error code, a process that has already ended gives an empty listing and not an
    // exception, so the answer is false and the caller's wait goes on.
    std::error_code error;
    const std::filesystem::path descriptors = "/proc/" + std::to_string(processId) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
        std::error_code unreadable;
        // A descriptor can be closed between the listing and this call; the path is then empty and
        // does not match. The kernel reports the full resolved path of an open file, so the file
        // must be given in that form.
        if (std::filesystem::read_symlink(entry.path(), unreadable) == file) return true;
    }
    return false;
}

}  // namespace

// A termination while spurchart reads its results file (checked at each piece read, and in a
// wait for standard input's next bytes) ends the run with 128 + the signal and without a word:
// no table, no chart, and of the CSV, which the second reading writes, whole lines only.
TEST(Spurchart, ATerminationWhileTheResultsAreReadEndsItWithNothingHalfWritten) {
    ScratchFolder folder;
    const std::filesystem::path results = folder.path() / "res.txt";
    fixtures::writeResultsFile(results.string(), fixtures::widebandPlan);  // 143,222 hits
    ASSERT_EQ(runSpurchart({"res.txt", "--csv", "whole.csv"}, folder.path()).status,
              ExitStatus::ofCode(0));
    const std::string whole = folder.read("whole.csv");
    for (const bool fromStandardInput : {false, true}) {
        for (const int signalNumber : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(fromStandardInput ? "standard input" : "res.txt") +
                         ", signal " + std::to_string(signalNumber));
            // Removes what the run before left, which would otherwise pass for this run's CSV.
            // part.svg needs no removal, as no run may create it.
            std::filesystem::remove(folder.path() / "part.csv");
            Launch launch;
            launch.program = SPURCHART_BINARY;
            launch.arguments = {fromStandardInput ? "-" : "res.txt", "--csv", "part.csv", "--svg",
                                "part.svg"};
            launch.workingDirectory = folder.path().string();
            launch.input = fromStandardInput ? Stream::pipe : Stream::terminal;
            launch.output = Stream::pipe;
            launch.errors = Stream::pipe;
            PtySession session(launch);
            if (fromStandardInput) {
                // Half the file, then the pipe left open: spurchart waits for the rest.
                const std::string bytes = folder.read("res.txt");
                const std::string half = bytes.substr(0, bytes.size() / 2);
                session.type(half);
                ASSERT_TRUE(session.waitUntil(
                    [&] {
                        // Both conditions are needed: the count shows that the half has been taken
                        // in, and state S that the process now sleeps, waiting for more. Until it
                        // has read that much, it might be asleep for another reason.
                        return bytesReadBy(session.processId()) >= half.size() &&
                               session.processState() == "S";
                    },
                    "waiting for the rest of standard input"));
            } else {
                // Both readings of 6 MB are still to come, or the rest of them.
                ASSERT_TRUE(
                    session.waitUntil([&] { return holdsOpen(session.processId(), results); },
                                      "reading res.txt", std::chrono::seconds(20)));
            }
            session.sendSignal(signalNumber);
            EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + signalNumber));
            EXPECT_EQ(session.standardError(), "");
            EXPECT_EQ(session.standardOutput(), "") << "the table of a reading cut short";
            EXPECT_FALSE(std::filesystem::exists(folder.path() / "part.svg"));
            const std::string csv = folder.read("part.csv");
            // The pipe never ends, so the first reading cannot finish; the CSV belongs to the
            // second and must not even be created. With res.txt the signal may land in either
            // reading, so there an empty CSV and a partial one are both right.
            if (fromStandardInput) {
                EXPECT_FALSE(std::filesystem::exists(folder.path() / "part.csv"));
            }
            // The test for empty comes first because back() needs at least one character.
            EXPECT_TRUE(csv.empty() || csv.back() == '\n') << "a part line";
            EXPECT_LT(csv.size(), whole.size());
            EXPECT_EQ(whole.compare(0, csv.size(), csv), 0) << "not a prefix of the CSV";
        }
    }
}

TEST(Spurchart, HelpAndVersionGoToStandardOutput) {
    ScratchFolder folder;
    const ProgramRun help = runSpurchart({"--help"}, folder.path());
    EXPECT_EQ(help.status, ExitStatus::ofCode(0));
    // rfind with position 0 can match only at the start, so this asks whether the help begins with
    // the usage line.
    EXPECT_EQ(help.output.rfind("usage: spurchart FILE [OPTION]...\n", 0), 0u) << help.output;
    std::istringstream lines(help.output);
    // Keeps each help line within 80 characters, the width of a standard terminal.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    const ProgramRun version = runSpurchart({"--version"}, folder.path());
    EXPECT_EQ(version.status, ExitStatus::ofCode(0));
    // SPURSEARCH_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(version.output, "spurchart " SPURSEARCH_VERSION "\n");
}

}  // namespace
}  // namespace e2e
