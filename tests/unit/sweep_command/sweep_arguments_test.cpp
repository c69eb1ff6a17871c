// spursweep's command line: the nine answers and the output in any order of options, answers
// that look like options, --help and --version, and the errors that name the argument; then the
// answers read into a search as typed answers are read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "sweep_command/answers.h"
#include "sweep_command/arguments.h"
#include "sweep_command/scan_values.h"

namespace sweep_command {
namespace {

using Words = std::vector<std::string>;

// Nine different words, so an answer that lands in the wrong place shows up in the comparison.
const Words nineAnswers = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Inserts more before the word at index at, which may run from 0 to the number of words; the
// latter appends. The list is taken by value, so nineAnswers stays unchanged and calls can be
// nested, with later positions counting the words already inserted.
Words with(Words words, const Words& more, std::size_t at) {
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
    return words;
}

// Copies without a bounds check, so words must not hold more entries than AnswerTexts. With fewer,
// the remaining texts stay empty.
AnswerTexts answerTexts(const Words& words) {
    AnswerTexts texts;
    std::copy(words.begin(), words.end(), texts.begin());
    return texts;
}

TEST(SweepCommandLine, TakesTheNineAnswersInOrderAndTheOutputAnywhere) {
    // A leading blank is expected on -.25 and -&H10, yet not on -1e3, on words after -- or on the
    // file name -.txt. The blank does not change the number, since number reading skips it.
    // Without an output option the output is "-", standard output.
    const struct {
        const char* name;
        Words words;
        Words answers;
        std::string output;
    } cases[] = {
        {"answers alone: standard output", nineAnswers, nineAnswers, "-"},
        {"-o first", with(nineAnswers, {"-o", "out.txt"}, 0), nineAnswers, "out.txt"},
        {"-o between answers", with(nineAnswers, {"-o", "out.txt"}, 4), nineAnswers, "out.txt"},
        {"--output= last", with(nineAnswers, {"--output=out.txt"}, 9), nineAnswers, "out.txt"},
        {"-oFILE", with(nineAnswers, {"-oout.txt"}, 2), nineAnswers, "out.txt"},
        {"-o - is standard output", with(nineAnswers, {"-o", "-"}, 9), nineAnswers, "-"},
        {"a device name is a file name", with(nineAnswers, {"-o", "NULL:"}, 9), nineAnswers,
         "NULL:"},
        {"a file name that begins with -. stays as it is", with(nineAnswers, {"-o", "-.txt"}, 9),
         nineAnswers, "-.txt"},
        {"negative answers and odd forms",
         {"-1e3", "-.25", "-&H10", "-", "&H1F", "1.5D2", "100MHz", "", " 7"},
         {"-1e3", " -.25", " -&H10", "-", "&H1F", "1.5D2", "100MHz", "", " 7"},
         "-"},
        {"after --, every word is an answer",
         {"-o", "x", "--", "-a", "--b", "3", "4", "5", "6", "7", "8", "9"},
         {"-a", "--b", "3", "4", "5", "6", "7", "8", "9"},
         "x"},
    };
    for (const auto& c : cases) {
        const CommandLine parsed = parseCommandLine(c.words);
        const auto* arguments = std::get_if<SweepArguments>(&parsed);
        if (!arguments) {
            ADD_FAILURE() << c.name << ": refused";
            // Goes on to the next case, as there are no arguments to compare after a refusal.
            continue;
        }
        EXPECT_EQ(arguments->answers, answerTexts(c.answers)) << c.name;
        EXPECT_EQ(arguments->output, c.output) << c.name;
    }
}

// The table's and the scan's options, anywhere among the answers; values that begin with a minus
// sign, as typed numbers and as N,M.
TEST(SweepCommandLine, TakesTheTableAndTheScanWithTheirOptions) {
    // The options split the answers after the fourth, and the nine must still come out in order.
    // The value -.5,2 begins with a minus sign but belongs to --wanted. An order of 3.5 is
    // accepted with --table, while --vary demands a whole number.
    const CommandLine table = parseCommandLine(
        with(nineAnswers, {"--table", "--wanted", "-.5,2", "--max-order", "3.5"}, 4));
    ASSERT_TRUE(std::holds_alternative<SweepArguments>(table));
    const SweepArguments& t = std::get<SweepArguments>(table);
    EXPECT_TRUE(t.table);
    EXPECT_FALSE(t.vary.has_value());
    EXPECT_EQ(t.answers, answerTexts(nineAnswers));
    EXPECT_EQ(t.wanted.n, -0.5);
    EXPECT_EQ(t.wanted.m, 2);
    EXPECT_EQ(t.maxOrder, 3.5);

    // The scan takes exactly the four words after --vary, so the answer 1 that follows &H10 is not
    // drawn into it. The order 100 is the highest a scan accepts.
    const CommandLine scan = parseCommandLine(
        with(nineAnswers, {"--vary", "if", "-.25", "-5", "&H10", "--max-order", "100"}, 0));
    ASSERT_TRUE(std::holds_alternative<SweepArguments>(scan));
    const SweepArguments& v = std::get<SweepArguments>(scan);
    EXPECT_FALSE(v.table);
    ASSERT_TRUE(v.vary.has_value());
    EXPECT_EQ(v.vary->name, "if");
    EXPECT_EQ(v.vary->from, " -.25") << "a typed number, kept from the options";
    EXPECT_EQ(v.vary->to, "-5");
    EXPECT_EQ(v.vary->step, "&H10");
    EXPECT_EQ(v.answers, answerTexts(nineAnswers));
    // --wanted was not given here, so this is the default.
    EXPECT_EQ(v.wanted.n, 1);
    EXPECT_EQ(v.maxOrder, 100);
}

// Options go anywhere: before the answers, among them, after them.
TEST(SweepCommandLine, TakesTheScanAndItsOptionsWhereverTheyStand) {
    const Words scan = {"--vary", "if", "-.25", "-5", "&H10"};
    const Words order = {"--max-order", "3"};
    const Words wanted = {"--wanted", "2,-1"};
    const struct {
        const char* name;
        Words words;
    } cases[] = {
        {"all first", with(with(with(nineAnswers, wanted, 0), order, 0), scan, 0)},
        {"all after the answers", with(with(with(nineAnswers, scan, 9), order, 14), wanted, 16)},
        {"the scan after, its options first",
         with(with(with(nineAnswers, scan, 9), order, 0), wanted, 0)},
        {"among the answers", with(with(with(nineAnswers, scan, 2), order, 8), wanted, 16)},
    };
    for (const auto& c : cases) {
        const CommandLine parsed = parseCommandLine(c.words);
        const auto* v = std::get_if<SweepArguments>(&parsed);
        if (!v) {
            // The refusal's own message is added, since the case name alone would not tell which
            // option was misread.
            ADD_FAILURE() << c.name << ": refused: " << std::get<UsageError>(parsed).message;
            continue;
        }
        EXPECT_EQ(v->answers, answerTexts(nineAnswers)) << c.name;
        ASSERT_TRUE(v->vary.has_value()) << c.name;
        EXPECT_EQ(v->vary->name, "if") << c.name;
        EXPECT_EQ(v->vary->from, " -.25") << c.name;
        EXPECT_EQ(v->vary->step, "&H10") << c.name;
        EXPECT_EQ(v->maxOrder, 3) << c.name;
        EXPECT_EQ(v->wanted.n, 2) << c.name;
        EXPECT_EQ(v->wanted.m, -1) << c.name;
    }
}

TEST(SweepCommandLine, RefusesWhatItCannotFollowNamingTheArgument) {
    // Missing answers are named by the first one lacking: eight words lack STEP, and none at all
    // lack RF_LOW. After a first --, a second one is an ordinary surplus word. Options short of
    // words stand last, because answers behind them would be taken as their values: --vary if 1 2
    // placed first would use the answer 1 as its STEP. Orders 0, 2.5 and 101 are refused with
    // --vary, each breaking the rule of a whole number from 1 to 100 in its own way.
    const struct {
        Words words;
        const char* message;
    } cases[] = {
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, "STEP is required"},
        {{}, "RF_LOW is required"},
        {with(nineAnswers, {"10"}, 9), "The following argument was not expected: 10"},
        {with(nineAnswers, {"-x"}, 0), "The following argument was not expected: -x"},
        {with(nineAnswers, {"a", "-x", "b"}, 9),
         "The following arguments were not expected: a -x b"},
        {with(nineAnswers, {"--", "10", "--"}, 9),
         "The following arguments were not expected: 10 --"},
        {with(nineAnswers, {"--table", "--vary", "if", "1", "2", "3"}, 9),
         "--table and --vary print different things: give one"},
        {with(nineAnswers, {"--vary", "IF", "1", "2", "3"}, 0),
         "--vary: NAME is rf-low, rf-high, lo-low, lo-high, if-low, if-high, lo-harmonics, "
         "if-harmonics, step, if or lo; not IF"},
        {with(nineAnswers, {"--vary", "if", "1", "2"}, 9),
         "--vary takes four words, NAME FROM TO STEP; found 3"},
        {with(nineAnswers, {"--wanted", "2,1"}, 9),
         "--wanted and --max-order shape the table or the scan: give --table or --vary too"},
        {with(nineAnswers, {"--max-order", "3"}, 0),
         "--wanted and --max-order shape the table or the scan: give --table or --vary too"},
        {with(nineAnswers, {"--table", "--wanted", "2"}, 9),
         "--wanted takes N,M, two numbers and a comma, such as 1,1 or 2,-1; not 2"},
        {with(nineAnswers, {"--table", "--max-order", "-1"}, 9),
         "--max-order: K must be 0 or more"},
        {with(nineAnswers, {"--vary", "step", "1", "2", "1", "--max-order", "2.5"}, 9),
         "--max-order: K must be a whole number from 1 to 100 with --vary"},
        {with(nineAnswers, {"--vary", "step", "1", "2", "1", "--max-order", "0"}, 9),
         "--max-order: K must be a whole number from 1 to 100 with --vary"},
        {with(nineAnswers, {"--vary", "step", "1", "2", "1", "--max-order", "101"}, 9),
         "--max-order: K must be a whole number from 1 to 100 with --vary"},
        {with(nineAnswers, {"-o"}, 9), "--output: 1 required FILE missing"},
        {with(nineAnswers, {"-o", ""}, 9), "--output: a file name, or - for standard output"},
        {with(nineAnswers, {"-o", "a", "-o", "b"}, 9), "--output is given twice; give it once"},
        {with(with(nineAnswers, {"--vary", "if", "1", "2", "3"}, 0),
              {"--vary", "lo", "4", "5", "6"}, 14),
         "--vary is given twice; give it once"},
        {with(nineAnswers, {"--vary", "if", "1", "2", "3", "--vary", "lo", "4", "5", "6"}, 9),
         "--vary is given twice; give it once"},
        {with(nineAnswers, {"--table", "--wanted", "2,1", "--wanted", "1,1"}, 9),
         "--wanted is given twice; give it once"},
        {with(nineAnswers, {"--table", "--max-order", "2", "--max-order", "3"}, 3),
         "--max-order is given twice; give it once"},
    };
    for (const auto& c : cases) {
        const CommandLine parsed = parseCommandLine(c.words);
        const auto* error = std::get_if<UsageError>(&parsed);
        if (!error) {
            ADD_FAILURE() << c.message << ": accepted";
            continue;
        }
        EXPECT_EQ(error->message, c.message);
        // rfind with position 0 can match only at the start, so this checks that the usage text
        // begins with these words.
        EXPECT_EQ(error->usage.rfind("Usage: spursweep [-o FILE] RF_LOW", 0), 0u) << c.message;
    }
}

// Counts bytes without the line break, which equals columns as long as the text is plain ASCII. An
// empty text gives 0.
std::size_t widestLine(const std::string& text) {
    std::istringstream lines(text);
    std::size_t widest = 0;
    for (std::string line; std::getline(lines, line);) widest = std::max(widest, line.size());
    return widest;
}

TEST(SweepCommandLine, HelpListsEveryAnswerWithinEightyColumnsAndVersionNamesTheVersion) {
    // Help is a Reply and not an error even without any answers, and also when --help stands among
    // them.
    for (const Words& words : {Words{"--help"}, Words{"-h"}, with(nineAnswers, {"--help"}, 3)}) {
        const CommandLine parsed = parseCommandLine(words);
        const auto* help = std::get_if<Reply>(&parsed);
        ASSERT_NE(help, nullptr) << words.front();
        EXPECT_LE(widestLine(help->text), 80u);
        EXPECT_NE(help->text.find("Usage: spursweep [-o FILE]"), std::string::npos);
        for (const sweep::SearchAnswer& answer : sweep::searchAnswers) {
            // The blank after the key keeps a longer word that merely starts with the key from
            // matching.
            EXPECT_NE(help->text.find(std::string(answer.key) + " "), std::string::npos)
                << answer.key;
        }
        // The names a scan varies, read from the tables and broken within 79 columns as the
        // help's own lines are.
        EXPECT_NE(help->text.find(
                      "\n--vary: NAME is rf-low, rf-high, lo-low, lo-high, if-low, if-high,\n"
                      "lo-harmonics, if-harmonics or step, or if or lo: the centre of that range,\n"
                      "both edges moving with it"),
                  std::string::npos)
            << help->text;
        // Each name a scan varies, after a blank or at a line's start.
        for (const ScanName& scanned : scanNames) {
            const std::string name(scanned.name);
            EXPECT_TRUE(help->text.find(" " + name) != std::string::npos ||
                        help->text.find("\n" + name) != std::string::npos)
                << name;
        }
        // The line break after STEP requires that nothing follows the four words of --vary on
        // their line.
        for (const char* option : {"-o,--output FILE", "--table", "--vary NAME FROM TO STEP\n",
                                   "--wanted N,M", "--max-order K", "if-harmonics"}) {
            EXPECT_NE(help->text.find(option), std::string::npos) << option;
        }
    }
    const CommandLine version = parseCommandLine({"--version"});
    ASSERT_TRUE(std::holds_alternative<Reply>(version));
    // SPURSEARCH_VERSION must be a string literal, as it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(std::get<Reply>(version).text, "spursweep " SPURSEARCH_VERSION "\n");
}

// Each answer fills its own field, as the prompts ask them, read by the number syntax; the first
// that is too large for a Single fails at the site of its own store.
TEST(SweepAnswers, FillTheSearchInPromptOrderAndFailAtTheirOwnSite) {
    // One odd form per field shows both the reading and the order: a leading blank is skipped, D
    // marks an exponent so 1.5D2 is 150, &H1F is hexadecimal 31, the letters after 100 are
    // ignored, and abc counts as 0.
    const sweep::SearchParameters read = readAnswers(
        answerTexts({"1", " -.25", "1.5D2", "&H1F", "100MHz", "abc", "1E307", "  8", "-0"}));
    EXPECT_EQ(read.rfLower, 1);
    EXPECT_EQ(read.rfUpper, -0.25f);
    EXPECT_EQ(read.loLower, 150);
    EXPECT_EQ(read.loUpper, 31);
    EXPECT_EQ(read.ifLower, 100);
    EXPECT_EQ(read.ifUpper, 0);
    EXPECT_EQ(read.maxLoHarmonics, 0) << "1E307 is no number: its exponent is out of range";
    EXPECT_EQ(read.maxIfHarmonics, 8);
    // Negative zero compares equal to 0, so the sign that was typed has to be checked separately.
    EXPECT_TRUE(read.frequencyStep == 0 && std::signbit(read.frequencyStep));

    try {
        // Two answers are too large, the fourth and the eighth. The failure must name the fourth,
        // which shows that the answers are read in order and that reading stops at the first
        // overflow.
        readAnswers(answerTexts({"1", "2", "3", "1E39", "5", "6", "7", "-1E39", "9"}));
        // Reached only if nothing was thrown; without it the test would pass with no check made.
        ADD_FAILURE() << "no failure";
    } catch (const core::FatalError& failure) {
        EXPECT_EQ(failure.errorNumber, core::ErrorNumber::overflow);
        EXPECT_EQ(failure.site, core::Site::loUpperStore);
        EXPECT_EQ(answerNameAt(failure.site), "LO_HIGH");
    }
    // A site that stores none of the nine answers has no name, and the result is empty rather than
    // an error.
    EXPECT_EQ(answerNameAt(core::Site::rfFrequencyStore), "");
}

}  // namespace
}  // namespace sweep_command
