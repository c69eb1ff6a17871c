// spurplan as a user runs it, on real files: the zones of the example plans, the report at one
// IF, the exact search its --answers line runs finding nothing inside a zone, the files a plan
// names beside it, the CSV and JSON outputs, and every bad input refused with its file, key and
// place, status 2 and nothing written.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/spursearch_session.h"

namespace e2e {
namespace {

using Words = std::vector<std::string>;

// EXAMPLES_DIR, like SPURPLAN_BINARY, SPURSEARCH_VERSION and README_FILE, is a macro that must be
// defined as a string literal when this file is compiled.
const std::string examples = EXAMPLES_DIR;

// The working folder is a required argument because many tests pass relative names, and which file
// such a name reaches depends on where the program runs.
ProgramRun runIn(const std::string& program, const Words& arguments, const std::string& folder) {
    Launch launch;
    launch.program = program;
    launch.arguments = arguments;
    launch.workingDirectory = folder;
    return runCollected(launch);
}

// The arguments go to the binary as separate words with no shell between, so names with spaces,
// quotes or control bytes arrive unchanged. Tests that need redirection, python3 or a printed
// command line use shellRun instead.
ProgramRun spurplan(const Words& arguments, const std::string& folder) {
    return runIn(SPURPLAN_BINARY, arguments, folder);
}

// A shell line run with this build's programs first on the path.
ProgramRun shellRun(const std::string& line, const std::string& folder) {
    Launch launch;
    launch.program = "/bin/bash";
    launch.arguments = {"-c", line};
    launch.workingDirectory = folder;
    // The folder that holds spurplan goes in front, so a bare `spurplan` or `spursweep` in a line
    // is looked up there before any installed copy. spursweep must therefore be built into the
    // same folder as spurplan.
    const std::string programs = std::filesystem::path(SPURPLAN_BINARY).parent_path().string();
    const char* path = std::getenv("PATH");
    // getenv returns null when PATH is unset, and a string cannot be built from null, hence the
    // fallback. The inherited path stays behind the build's folder because some lines also need
    // python3.
    launch.environment = {{"PATH", programs + ":" + (path ? path : "/usr/bin:/bin")}};
    return runCollected(launch);
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and a
// program started on the next line reads all of it. An existing file is replaced. Its folder must
// already exist.
void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Binary mode keeps the comparison byte for byte. A file that cannot be opened gives an empty
// string, so a missing output shows up as a failed search in the text, not as an error here.
std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string plan24 =
    "conversion = \"up\"\ninjection = \"low\"\n[rf]\nfrom = 2400\nto = 2483.5\n"
    "[if]\nfrom = 50\nto = 500\n[mixer]\nlo_harmonics = 5\nif_harmonics = 5\nmax_order = 5\n";

// The same band as a [[band]] table.
const std::string plan24Bands =
    "conversion = \"up\"\ninjection = \"low\"\n"
    "[if]\nfrom = 50\nto = 500\n[mixer]\nlo_harmonics = 5\nif_harmonics = 5\nmax_order = 5\n"
    "[[band]]\nname = \"wlan24\"\nfrom = 2400\nto = 2483.5\n";

// With a low-side LO at RF - IF, leakage 1,0 falls at RF - IF and 1,2 at RF + IF. Both can reach
// the band while the IF is at most its width, 2483.5 - 2400 = 83.5. Spur 2,-3 falls at 2 RF - 5 IF
// and first comes down to 2483.5 at RF 2400, when the IF is (4800 - 2483.5) / 5 = 463.3. The zone
// is what lies between, 379.8 wide.
TEST(SpurplanZones, TheTwoPointFourGigahertzPlan) {
    const ProgramRun run = spurplan({examples + "/plan-2400.toml"}, examples);
    EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    EXPECT_EQ(run.output,
              "IF from\tIF to\twidth\tclosed below by\tclosed above by\n"
              "83.5\t463.3\t379.8\t1,0 1,2\t2,-3\n");
    EXPECT_EQ(run.errors, "");
}

// The same plan from --set words alone, and a key replaced over the file's.
TEST(SpurplanZones, SetWordsAloneOrOverTheFile) {
    const ScratchFolder folder;
    // No plan file is named here and the scratch folder is empty, so the words must supply each
    // key the plan needs. The result is compared with a fresh run on the file, so a change to the
    // example plan shows up here too.
    const ProgramRun alone = spurplan(
        {"--set", "conversion=up", "--set", "injection=low", "--set", "rf.from=2400", "--set",
         "rf.to=2483.5", "--set", "if.from=50", "--set", "if.to=500", "--set",
         "mixer.lo_harmonics=5", "--set", "mixer.if_harmonics=5", "--set", "mixer.max_order=5"},
        folder.path().string());
    EXPECT_EQ(alone.status, ExitStatus::ofCode(0)) << alone.errors;
    EXPECT_EQ(alone.output, spurplan({examples + "/plan-2400.toml"}, examples).output);
    // A channel 20 MHz wide: the passband 2390 to 2493.5 keeps the leakage up to IF 93.5.
    const ProgramRun wider = spurplan(
        {examples + "/plan-2400.toml", "--set", "rf.bandwidth=20", "--set", "mixer.max_order=3"},
        folder.path().string());
    EXPECT_EQ(wider.status, ExitStatus::ofCode(0)) << wider.errors;
    // The leading newline and the trailing tab pin 93.5 to the first column of a row, the zone's
    // lower edge: 2483.5 - 2390 = 93.5. A bare search for the digits could match another column.
    EXPECT_NE(wider.output.find("\n93.5\t"), std::string::npos) << wider.output;
}

// The range 50 to 80 lies wholly below the 83.5 where the leakage leaves the band. Having no zone
// is a valid answer, so the status stays 0, the table keeps its header for programs that read it,
// and the remark goes to standard error.
TEST(SpurplanZones, APlanWithoutAZoneSaysSo) {
    const ScratchFolder folder;
    const ProgramRun run =
        spurplan({examples + "/plan-2400.toml", "--set", "if.from=50", "--set", "if.to=80"},
                 folder.path().string());
    EXPECT_EQ(run.status, ExitStatus::ofCode(0));
    EXPECT_EQ(run.output, "IF from\tIF to\twidth\tclosed below by\tclosed above by\n");
    EXPECT_EQ(run.errors, "spurplan: no spur-free zone in the IF range\n");
}

TEST(SpurplanAt, TheSpursAtOneIfWorstFirst) {
    const ProgramRun run = spurplan({examples + "/plan-2400.toml", "--at", "70"}, examples);
    EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    // At IF 70 the LO is RF - 70. The leakage is in the band only for RF from 2400 + 70 = 2470 up,
    // and lands on 2400 to 2413.5. Spur 1,2 at RF + 70 is in it only for RF up to 2483.5 - 70 =
    // 2413.5. Each is 70 MHz from the wanted signal, and the orders are 1 + 0 and 1 + 2.
    EXPECT_EQ(run.output,
              "N\tM\torder\tname\tlevel\trejection\tafter\tRF from\tRF to\tspur from\tspur to\t"
              "nearest\n"
              "1\t0\t1\tLO leakage\t0\t0\t0\t2470\t2483.5\t2400\t2413.5\t70\n"
              "1\t2\t3\t\t0\t0\t0\t2400\t2413.5\t2470\t2483.5\t70\n"
              "2 spurs count\n");
    const ProgramRun clean = spurplan({examples + "/plan-2400.toml", "--at", "200"}, examples);
    // The header is cut off first. IF 200 lies inside the zone from 83.5 to 463.3, so the verdict
    // must be all that follows.
    EXPECT_EQ(clean.output.substr(clean.output.find('\n') + 1), "clean\n");
}

// Inside a zone the exact grid search that --answers prints finds no spur of the plan's order:
// its family table holds the wanted alone.
TEST(SpurplanAnswers, TheSearchFindsNothingInsideAZone) {
    // The values 84 and 463 sit just inside the edges 83.5 and 463.3, where an edge that is
    // slightly wrong would let a spur in. The high-side case makes the wanted signal 1,-1 instead
    // of 1,1, and the dual-band plan gives one command line for each of its bands.
    const struct {
        const char* plan;
        Words sets;
        const char* intermediate;
    } cases[] = {
        {"plan-2400.toml", {}, "84"},       {"plan-2400.toml", {}, "216.5"},
        {"plan-2400.toml", {}, "463"},      {"plan-2400.toml", {"--set", "injection=high"}, "300"},
        {"plan-wideband.toml", {}, "150"},  {"plan-dual-band.toml", {}, "700"},
        {"plan-dual-band.toml", {}, "900"}, {"plan-dual-band.toml", {}, "1287.5"},
    };
    for (const auto& c : cases) {
        Words words = {examples + "/" + c.plan};
        words.insert(words.end(), c.sets.begin(), c.sets.end());
        // This run takes the plan and its --set words before --answers is appended. Its table is
        // used only in the failure message, to show which zones were claimed.
        const ProgramRun zones = spurplan(words, examples);
        words.insert(words.end(), {"--answers", c.intermediate});
        const ProgramRun answers = spurplan(words, examples);
        // A fatal check, since the output is about to be read as commands. The check on the
        // `spursweep ` prefix below is fatal too, so an error text is not handed to the shell.
        ASSERT_EQ(answers.status, ExitStatus::ofCode(0)) << answers.errors;
        std::istringstream lines(answers.output);
        std::size_t searches = 0;
        // The counter goes up once for each line that was run, so after the loop it holds the
        // number of searches printed.
        for (std::string line; std::getline(lines, line); ++searches) {
            ASSERT_TRUE(line.starts_with("spursweep ")) << answers.output;
            const ProgramRun search = shellRun(line, examples);
            EXPECT_EQ(search.status, ExitStatus::ofCode(0)) << search.errors;
            std::istringstream table(search.output);
            std::string header, wanted, more;
            std::getline(table, header);
            std::getline(table, wanted);
            EXPECT_TRUE(header.starts_with("N\tM\thits")) << line << search.output;
            // The first row must be the wanted signal itself: 1,1 with a low-side LO, 1,-1 with a
            // high-side one. Without this check a search that looked in the wrong place and found
            // nothing would pass as a spur-free zone.
            EXPECT_TRUE(wanted.starts_with("1\t1\t") || wanted.starts_with("1\t-1\t"))
                << line << search.output;
            // A third line would be another family, that is, a spur inside the zone. The read
            // itself is the check: it must fail because the table has ended.
            EXPECT_FALSE(std::getline(table, more)) << c.plan << " at " << c.intermediate << ":\n"
                                                    << zones.output << line << search.output;
        }
        // One search for each band.
        EXPECT_EQ(searches, std::string(c.plan) == "plan-dual-band.toml" ? 2u : 1u) << c.plan;
    }
}

// Outside the zone the same search finds the spur that closes it.
TEST(SpurplanAnswers, TheSearchFindsTheClosingSpurOutside) {
    // IF 480 is above the zone's upper edge of 463.3, and --answers still prints a search for it.
    // At RF 2400 the LO is 1920, and 2 x 1920 - 3 x 480 = 2400 lies in the band. This shows that
    // the searches in the test above are able to find a spur.
    const ProgramRun line = spurplan({examples + "/plan-2400.toml", "--answers", "480"}, examples);
    const ProgramRun search = shellRun(line.output, examples);
    EXPECT_NE(search.output.find("\n2\t-3\t"), std::string::npos) << search.output;
}

// A plan of two bands: each line of --at starts with its band and the verdict is each band's;
// the CSV and JSON give each spur's band, and the zones' closing spurs NAME:N,M as the table.
TEST(SpurplanBands, TheDualBandPlan) {
    const std::string dual = examples + "/plan-dual-band.toml";
    const ProgramRun at = spurplan({dual, "--at", "800"}, examples);
    EXPECT_EQ(at.status, ExitStatus::ofCode(0)) << at.errors;
    // For wlan24, with its LO at RF - 800, spur 2,-1 falls at 2 RF - 2400. RF 2400 gives 2400,
    // right on the wanted signal, hence the nearest distance of 0. RF 2441.75 gives 2483.5, the
    // top of the band, so higher channels are free of it.
    EXPECT_EQ(at.output,
              "band\tN\tM\torder\tname\tlevel\trejection\tafter\tRF from\tRF to\tspur from\t"
              "spur to\tnearest\n"
              "wlan24\t2\t-1\t3\t\t0\t0\t0\t2400\t2441.75\t2400\t2483.5\t0\n"
              "wlan24 1 spur counts, wlan5 clean\n");
    // At IF 900 the same spur is at 2 RF - 2700, at most 2 x 2483.5 - 2700 = 2267, which is below
    // the band.
    EXPECT_TRUE(spurplan({dual, "--at", "900"}, examples)
                    .output.ends_with("\nwlan24 clean, wlan5 clean\n"));
    // A band's key set from the command line, and a band added by it.
    const ProgramRun moved =
        spurplan({dual, "--set", "band.wlan5.injection=low", "--set", "band.ism.from=902", "--set",
                  "band.ism.to=928", "--set", "band.ism.injection=high", "--set", "if.to=800",
                  "--at", "300"},
                 examples);
    EXPECT_EQ(moved.status, ExitStatus::ofCode(0)) << moved.errors;
    EXPECT_TRUE(moved.output.ends_with("\nwlan24 clean, wlan5 4 spurs count, ism clean\n"))
        << moved.output;
    // With wlan5 moved to a low-side LO, 1,-1 is no longer the wanted signal but the image, at RF
    // - 2 x 300. The band name opens the row, so the match cannot come from another band.
    EXPECT_NE(moved.output.find("\nwlan5\t1\t-1\t2\timage\t"), std::string::npos) << moved.output;

    const ScratchFolder folder;
    const std::string out = folder.path().string();
    // The program runs in the scratch folder while the plan is named by its full path, so the
    // example folder is not where the outputs go.
    const ProgramRun run =
        spurplan({dual, "--csv", out + "/d.csv", "--json", out + "/d.json"}, out);
    ASSERT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    const std::string csv = contentOf(folder.path() / "d.csv");
    // The upper edge comes from wlan24's 2,-1 at 2 RF - 3 IF, which meets 2483.5 at RF 2400 when
    // the IF is (4800 - 2483.5) / 3 = 772.1666... The expected text ends in 6, not 7: the edge is
    // cut off and not rounded up, so the printed value stays inside the zone. The width is
    // 772.166666 - 700.
    EXPECT_NE(
        csv.find("\nzone,,,,,,,,700,772.166666,72.166666,wlan5:1,0 wlan5:1,-2,wlan24:2,-1,\n"),
        std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\nregion,wlan24,"), std::string::npos);
    EXPECT_NE(csv.find("\nregion,wlan5,"), std::string::npos);
    // The set drops the repeats of a band over many spurs and sorting gives it a fixed order. The
    // names from `bands` are left unsorted, so they also check the plan's own order. The line runs
    // in the output folder, which is why d.json needs no path.
    const ProgramRun parsed = shellRun(
        "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
        "print(sorted({s[\"band\"] for s in d[\"spurs\"]}), [b[\"name\"] for b in d[\"bands\"]], "
        "d[\"zones\"][0][\"closed_below\"])' d.json",
        out);
    EXPECT_EQ(parsed.output,
              "['wlan24', 'wlan5'] ['wlan24', 'wlan5'] ['wlan5:1,0', 'wlan5:1,-2']\n")
        << parsed.errors;
}

// Files named in a plan are beside it, wherever the program runs; a --set path is where it runs.
TEST(SpurplanFiles, ThePlansFilesAreBesideIt) {
    const ScratchFolder folder;
    const auto inner = folder.path() / "design";
    std::filesystem::create_directory(inner);
    // The appended keys land in [mixer], the last table of plan24. Both names are relative, and
    // the mixer table is written only in the inner folder, so a lookup from the working folder
    // would fail.
    write(inner / "plan.toml", plan24 + "levels = \"mixer.txt\"\nlimit = -30\n");
    // Columns are N and rows are M. The level of 1,0 is therefore -20, above the limit of -30, and
    // that of 1,2 is -45, below it. Reading the table the other way round would give 1,0 the level
    // -30.
    write(inner / "mixer.txt", "M\\N 0 1 2\n0 - -20 -40\n1 -30 0 -35\n2 -50 -45 -60\n");
    const ProgramRun run = spurplan({"design/plan.toml"}, folder.path().string());
    EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    // 1,2 at -45 no longer counts, so the leakage alone closes the zone at 83.5.
    EXPECT_NE(run.output.find("\n83.5\t"), std::string::npos) << run.output;
    // The tabs on both sides make 1,0 the whole of its column. In the plan without levels the same
    // column reads `1,0 1,2`.
    EXPECT_NE(run.output.find("\t1,0\t"), std::string::npos) << run.output;
    // The same bare name now comes from the command line, so it is looked up in the scratch
    // folder, where no mixer.txt exists. Status 2 shows that the program does not fall back to the
    // plan's folder.
    const ProgramRun elsewhere =
        spurplan({"design/plan.toml", "--set", "mixer.levels=mixer.txt"}, folder.path().string());
    EXPECT_EQ(elsewhere.status, ExitStatus::ofCode(2));
    EXPECT_NE(elsewhere.errors.find("cannot read 'mixer.txt'"), std::string::npos)
        << elsewhere.errors;
}

TEST(SpurplanFiles, CsvAndJson) {
    const ScratchFolder folder;
    const std::string out = folder.path().string();
    const ProgramRun run = spurplan(
        {examples + "/plan-wideband.toml", "--csv", out + "/z.csv", "--json", out + "/z.json"},
        out);
    ASSERT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    const std::string csv = contentOf(folder.path() / "z.csv");
    EXPECT_TRUE(
        csv.starts_with("record,band,N,M,order,name,level,after,IF from,IF to,width,"
                        "closed below by,closed above by,corners\nzone,"))
        << csv;
    EXPECT_NE(csv.find("\nregion,rf,"), std::string::npos);
    // The JSON reads as JSON, and its zones are the table's.
    const ProgramRun parsed = shellRun(
        "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
        "print(len(d[\"zones\"]), d[\"zones\"][0][\"from\"], len(d[\"spurs\"]) > 0, "
        "d[\"bands\"][0][\"name\"], d[\"spurs\"][0][\"regions\"][0][\"corners\"] != [])' z.json",
        out);
    EXPECT_EQ(parsed.status, ExitStatus::ofCode(0)) << parsed.errors;
    std::size_t zones = 0;
    // Each line of the table ends in a newline, the header included, so the number of zones is
    // this count less one.
    for (const char c : run.output) zones += c == '\n';
    std::istringstream table(run.output);
    std::string header, first;
    std::getline(table, header);
    std::getline(table, first);
    // Python prints the zone's `from` as it parsed it, and the text must equal the table's first
    // column, so the two outputs have to agree on the number as well as on the count. The last
    // word checks that the first spur's first region has corners.
    EXPECT_EQ(parsed.output, std::to_string(zones - 1) + " " + first.substr(0, first.find('\t')) +
                                 " True rf True\n");
}

// A plan file whose name holds control bytes still gives valid JSON and a message that shows
// the bytes escaped.
TEST(SpurplanFiles, ControlBytesInANameAreEscaped) {
    const ScratchFolder folder;
    // The space after \x7f also ends the escape: a hex escape takes in as many hex digits as
    // follow it, so a letter from a to f placed there would change the byte.
    const std::string name = "odd\x01\x7f name.toml";
    write(folder.path() / name, plan24);
    const ProgramRun run = spurplan({name, "--json", "out.json"}, folder.path().string());
    ASSERT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    // json.load rejects a raw byte below 0x20 inside a string, so this fails unless 0x01 was
    // escaped in the file. The repr turns both bytes back into visible text for the comparison.
    const ProgramRun parsed =
        shellRun("python3 -c 'import json; print(repr(json.load(open(\"out.json\"))[\"plan\"]))'",
                 folder.path().string());
    EXPECT_EQ(parsed.output, "'odd\\x01\\x7f name.toml'\n") << parsed.errors;
    // The same file is overwritten with a key that has no value, which forces an error message
    // that must carry the file's name.
    write(folder.path() / name, "conversion = \n");
    const ProgramRun refused = spurplan({name}, folder.path().string());
    EXPECT_NE(refused.errors.find("odd<byte 0x01><byte 0x7F> name.toml: line 1"), std::string::npos)
        << refused.errors;
}

// On Linux /dev/full can be opened, but writes to it fail with `No space left on device`. The plan
// is good and only the output failed, so the status is 1 and not the 2 of a refused input.
TEST(SpurplanFiles, AFullDiskIsAFailure) {
    const ProgramRun run = spurplan({examples + "/plan-2400.toml", "--csv", "/dev/full"}, examples);
    EXPECT_EQ(run.status, ExitStatus::ofCode(1));
    EXPECT_NE(run.errors.find("/dev/full: cannot write the CSV: No space left on device"),
              std::string::npos)
        << run.errors;
}

// One refusal. The keys of `files` are paths relative to the scratch folder and may include
// subfolders, and the arguments use the same relative names because the program runs there. The
// message is matched as a substring, so it can leave out text that varies.
struct BadInput {
    const char* name;
    std::map<std::string, std::string> files;  // written in the scratch folder
    Words arguments;
    const char* message;  // a part of standard error
};

TEST(SpurplanRefusals, BadInputsNameTheirFileKeyAndPlace) {
    const std::string levels = "levels = \"mixer.txt\"\n";
    const BadInput cases[] = {
        {"not TOML",
         {{"p.toml", "conversion = up\n"}},
         {"p.toml"},
         "p.toml: line 1, column 14: not a TOML plan: "},
        {"unreadable", {}, {"none.toml"}, "none.toml: cannot read it: No such file"},
        {"a folder", {{"d/x", ""}}, {"d"}, "d: cannot read it: it is a folder"},
        {"missing key",
         {{"p.toml", "conversion = \"up\"\n"}},
         {"p.toml"},
         "p.toml: the key injection is missing (the LO's side of the channel)"},
        {"a table given twice",
         {{"p.toml", plan24 + "[rf]\ncentre = 3\n"}},
         {"p.toml"},
         "p.toml: line 13, column 1: not a TOML plan: "},
        {"unknown key in a table",
         {{"p.toml", plan24 + "bandwidths = 3\n"}},
         {"p.toml"},
         "p.toml: line 13, column 1: unknown key 'mixer.bandwidths' (the keys of [mixer] are "
         "lo_harmonics, if_harmonics, max_order, levels, limit)"},
        {"unknown top key",
         {{"p.toml", "colour = 1\n" + plan24}},
         {"p.toml"},
         "p.toml: line 1, column 1: unknown key 'colour'"},
        {"a value for a table",
         {{"p.toml", "rf = 5\n"}},
         {"p.toml"},
         "p.toml: line 1, column 6: rf: expected the table [rf], found 5"},
        {"wrong type",
         {{"p.toml", plan24}},
         {"p.toml", "--set", "rf.from=\"2400\""},
         "--set 'rf.from=\"2400\"': rf.from: expected a number (the lowest channel centre, "
         "MHz), found the text '2400'"},
        {"a word for a choice",
         {{"p.toml", plan24}},
         {"p.toml", "--set", "conversion=sideways"},
         "conversion: expected \"up\" or \"down\""},
        {"too many digits",
         {{"p.toml", plan24}},
         {"p.toml", "--set", "rf.to=2483.500000000001"},
         "rf.to: expected at most 15 significant digits, found 2483.500000000001"},
        {"a harmonic below 1",
         {{"p.toml", plan24}},
         {"p.toml", "--set", "mixer.max_order=0"},
         "mixer.max_order: expected a whole number from 1 to 100"},
        {"a fractional harmonic",
         {{"p.toml", plan24}},
         {"p.toml", "--set", "mixer.lo_harmonics=2.5"},
         "mixer.lo_harmonics: expected a whole number from 1 to 100"},
        {"from above to",
         {{"p.toml", plan24}},
         {"p.toml", "--set", "rf.to=2300"},
         "--set 'rf.to=2300': rf.to: expected at least rf.from, 2400, found 2300"},
        {"a negative bandwidth",
         {{"p.toml", plan24}},
         {"p.toml", "--set", "if.bandwidth=-1"},
         "if.bandwidth: expected 0 or more (the IF signal's bandwidth, MHz), found -1"},
        {"an IF of 0",
         {{"p.toml", plan24}},
         {"p.toml", "--set", "if.from=0"},
         "if.from: expected an IF above 0 MHz, found 0"},
        {"a low-side LO below 0",
         {{"p.toml", plan24}},
         {"p.toml", "--set", "if.to=2400"},
         "p.toml: line 2, column 13: injection: a low-side LO at rf.from less if.to, 0 MHz, is "
         "not above 0"},
        {"unreadable levels",
         {{"p.toml", plan24 + levels}},
         {"p.toml"},
         "p.toml: line 13, column 10: mixer.levels: cannot read 'mixer.txt': No such file"},
        {"unparsable levels",
         {{"p.toml", plan24 + levels}, {"mixer.txt", "M\\N 0 1\n0 - x\n"}},
         {"p.toml"},
         "'mixer.txt': line 2, column 5: not a spur table (mixer.levels): expected a "
         "level in dBc"},
        {"unparsable filter",
         {{"p.toml", plan24 + "limit = -40\n[filters]\nrf = \"saw.txt\"\n"},
          {"saw.txt", "2300 40\n2400 abc\n"}},
         {"p.toml"},
         "'saw.txt': line 2, column 6: not a filter's rejection (filters.rf): expected the "
         "rejection in dB, a decimal such as 433.92, found 'abc'"},
        {"a filter out of order",
         {{"p.toml", plan24 + "limit = -40\n[filters]\nrf = \"saw.txt\"\n"},
          {"saw.txt", "2400 0\n2300 40\n"}},
         {"p.toml"},
         "'saw.txt': line 2, column 1: not a filter's rejection (filters.rf): "
         "expected a frequency above the line before's 2400 MHz, found '2300'"},
        {"a filter without a limit",
         {{"p.toml", plan24 + "[filters]\nrf = \"saw.txt\"\n"}, {"saw.txt", "2400 0\n"}},
         {"p.toml"},
         "p.toml: line 14, column 6: filters.rf: a filter needs mixer.limit"},
        {"a band without a name",
         {{"p.toml", plan24Bands + "[[band]]\nfrom = 5150\nto = 5850\n"}},
         {"p.toml"},
         "p.toml: line 14, column 1: [[band]] 2: the key name is missing"},
        {"two bands of one name",
         {{"p.toml", plan24Bands + "[[band]]\nname = \"wlan24\"\nfrom = 5150\nto = 5850\n"}},
         {"p.toml"},
         "p.toml: line 15, column 8: [[band]] 2: name: the band 'wlan24' is already the band at "
         "p.toml: line 10, column 1"},
        {"an unknown band key",
         {{"p.toml", plan24Bands + "centre = 2440\n"}},
         {"p.toml"},
         "p.toml: line 14, column 1: band 'wlan24': unknown key 'centre'"},
        {"[rf] beside [[band]]",
         {{"p.toml", plan24 + "[[band]]\nname = \"wlan5\"\nfrom = 5150\nto = 5850\n"}},
         {"p.toml"},
         "p.toml: line 4, column 1: rf.from: [rf] beside [[band]]"},
        {"--set of an unknown band key",
         {{"p.toml", plan24Bands}},
         {"p.toml", "--set", "band.wlan24.centre=3"},
         "--set 'band.wlan24.centre=3': band 'wlan24': no such key 'centre'"},
        {"--set of an unknown key",
         {{"p.toml", plan24}},
         {"p.toml", "--set", "rf.centre=3"},
         "--set 'rf.centre=3': no such key 'rf.centre'"},
        {"--set without a value",
         {{"p.toml", plan24}},
         {"p.toml", "--set", "rf.from"},
         "--set 'rf.from': expected KEY=VALUE"},
        {"--at outside the range",
         {{"p.toml", plan24}},
         {"p.toml", "--at", "600"},
         "--at 600: outside the plan's IF range, 50 to 500 MHz"},
        {"--at not a number",
         {{"p.toml", plan24}},
         {"p.toml", "--at", "7O"},
         "--at takes an IF in MHz, a decimal such as 70.5, not '7O'"},
        {"an unknown option",
         {{"p.toml", plan24}},
         {"p.toml", "--svgg", "x"},
         "unknown option '--svgg'"},
        {"an output that is the plan",
         {{"p.toml", plan24}},
         {"p.toml", "--csv", "p.toml"},
         "--csv"},
        {"an output that is the levels",
         {{"p.toml", plan24 + levels}, {"mixer.txt", "M\\N 1\n1 0\n"}},
         {"p.toml", "--json", "./mixer.txt"},
         "--json"},
        {"two outputs, one file",
         {{"p.toml", plan24}},
         {"p.toml", "--csv", "o.txt", "--json", "o.txt"},
         "--json"},
    };
    for (const BadInput& c : cases) {
        // Each case gets its own folder, so files left by one cannot satisfy or break another.
        const ScratchFolder folder;
        for (const auto& [name, bytes] : c.files) {
            // For a plain name the parent is the scratch folder itself, and creating a folder that
            // exists does nothing. For `d/x` this makes the folder d, which that case then names
            // as its plan.
            std::filesystem::create_directories((folder.path() / name).parent_path());
            write(folder.path() / name, bytes);
        }
        // Only the number of entries directly in the folder is taken. It reveals a new file, while
        // the loop at the end compares contents to reveal an input that was overwritten, which the
        // count would miss. The cases that name an input as the output need that second check.
        const auto before = std::distance(std::filesystem::directory_iterator(folder.path()),
                                          std::filesystem::directory_iterator());
        const ProgramRun run = spurplan(c.arguments, folder.path().string());
        EXPECT_EQ(run.status, ExitStatus::ofCode(2)) << c.name << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.name << ":\n" << run.errors;
        // A refusal must leave standard output empty, so a pipeline reading the table does not
        // receive part of one.
        EXPECT_EQ(run.output, "") << c.name;
        const auto after = std::distance(std::filesystem::directory_iterator(folder.path()),
                                         std::filesystem::directory_iterator());
        EXPECT_EQ(after, before) << c.name << ": a refusal wrote a file";
        for (const auto& [name, bytes] : c.files) {
            EXPECT_EQ(contentOf(folder.path() / name), bytes) << c.name << ": " << name;
        }
    }
}

// Standard output on the plan file itself is refused as spurchart refuses it.
TEST(SpurplanRefusals, StandardOutputOnThePlan) {
    const ScratchFolder folder;
    write(folder.path() / "p.toml", plan24);
    // The line appends with >> because > would have the shell empty the plan before spurplan
    // starts, and the test would then see an error about an empty plan. The message goes to
    // standard error, so the file must keep exactly its first bytes.
    const ProgramRun run = shellRun("spurplan p.toml >> p.toml", folder.path().string());
    EXPECT_EQ(run.status, ExitStatus::ofCode(2)) << run.errors;
    EXPECT_EQ(contentOf(folder.path() / "p.toml"), plan24);
}

TEST(SpurplanCommandLine, HelpAndVersion) {
    const ProgramRun help = spurplan({"--help"}, examples);
    EXPECT_EQ(help.status, ExitStatus::ofCode(0));
    EXPECT_TRUE(help.output.starts_with("usage: spurplan ")) << help.output;
    const ProgramRun version = spurplan({"--version"}, examples);
    // The version is joined to the text by the compiler, which works only while the macro is a
    // string literal.
    EXPECT_EQ(version.output, "spurplan " SPURSEARCH_VERSION "\n");
    // With no words at all there is neither a file nor a --set key, so the run is refused with
    // status 2, and the usage follows on standard error instead of standard output.
    const ProgramRun none = spurplan({}, examples);
    EXPECT_EQ(none.status, ExitStatus::ofCode(2));
    EXPECT_TRUE(
        none.errors.starts_with("spurplan: no plan: name a plan file, or give the plan's "
                                "keys with --set\nusage: spurplan "))
        << none.errors;
}

// Every command of the README's section on spurplan, run by a shell in the project's folder with
// this build's programs on the path, prints what the README shows under it.
TEST(SpurplanReadme, TheExamplesRunAsShown) {
    std::ifstream file(README_FILE, std::ios::binary);
    // Inside this test the name hides the examples folder declared at the top of the file. The
    // pairs keep the README's order.
    std::vector<std::pair<std::string, std::string>> examples;  // command, output
    bool inSection = false;
    for (std::string line; std::getline(file, line);) {
        // Only a second-level heading switches the section on or off. A `### ` line does not match
        // the prefix, so subsections stay part of the section they are in.
        if (line.starts_with("## ")) inSection = line.find("`spurplan`") != std::string::npos;
        if (!inSection) continue;
        if (line.starts_with("    $ ")) {
            // The six characters dropped are the four spaces of the code block and the `$ `
            // prompt. Lines indented after it lose only the four spaces, so any deeper indentation
            // is kept as part of the output.
            examples.push_back({line.substr(6), ""});
        } else if (line.starts_with("    ") && !examples.empty() &&
                   !line.starts_with("    spurplan [")) {
            examples.back().second += line.substr(4) + "\n";
        } else if (!examples.empty() && !line.starts_with("    ")) {
            // A later indented block without a prompt, such as a sample file, would still be added
            // to the last command. The mark lets the loop below cut it off. A blank line without
            // indentation also ends the output.
            examples.back().second += "\x01";  // the block ended: nothing more is its output
        }
    }
    // Without this minimum, a renamed heading or a changed prompt style would leave the list empty
    // and the test would pass without running a command.
    ASSERT_GE(examples.size(), 5u) << "no spurplan examples in " << README_FILE;
    // The README's commands use paths from the project's folder, which is taken to be the parent
    // of the examples folder.
    const std::string project = std::filesystem::path(EXAMPLES_DIR).parent_path().string();
    for (auto& [command, output] : examples) {
        // When there is no mark, find returns npos and substr keeps the whole text, which covers
        // an example that ends with the file.
        output = output.substr(0, output.find('\x01'));
        const ProgramRun run = shellRun(command, project);
        EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << command << "\n" << run.errors;
        // Standard output must match to the byte. Standard error is not compared, and is shown
        // only if the status is not 0.
        EXPECT_EQ(run.output, output) << command;
    }
}

}  // namespace
}  // namespace e2e
