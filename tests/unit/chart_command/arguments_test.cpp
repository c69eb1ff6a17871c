// The command line of spurchart: what it takes, and every word it refuses with the reason; and
// the usage, which fits 80 columns.
#include "chart_command/arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace chart_command {
namespace {

// UsageError and families::UsageError are one type here: std::holds_alternative<UsageError>
// compiles only for a type the variant holds.
std::variant<Arguments, families::UsageError> parse(std::vector<std::string_view> words) {
    return parseArguments(words);
}

// Labels a case in failure messages. The brackets show where each word ends and keep an empty one
// visible, as in [a.txt][--svg][].
std::string joined(const std::vector<std::string_view>& words) {
    std::string text;
    for (const auto word : words) text.append("[").append(word).append("]");
    return text;
}

TEST(Arguments, TakesTheFileAndEveryOptionInAnyOrder) {
    // Covers the three shapes of an option: a value in the next word or words, a value joined by
    // an equals sign (--html=page.html), and no value at all (--file-digits).
    const auto parsed = parse({"--band",       "2400",        "2483.5",
                               "res.txt",      "--svg",       "out.svg",
                               "--wanted",     "2,-1",        "--html=page.html",
                               "--csv",        "hits.csv",    "--levels",
                               "mixer.txt",    "--max-order", "5",
                               "--below",      "-60",         "--guard",
                               "2.5",          "--x",         "if",
                               "--file-digits"});
    // The message is evaluated only when the assertion fails, so std::get does not meet the wrong
    // alternative here.
    ASSERT_TRUE(std::holds_alternative<Arguments>(parsed)) << std::get<UsageError>(parsed).message;
    const Arguments& a = std::get<Arguments>(parsed);
    EXPECT_EQ(a.resultsFile, "res.txt");
    // The slots follow the order of the writers' table; the last one stays empty because the words
    // name only three outputs.
    EXPECT_EQ(a.outputs, (OutputFiles{"out.svg", "page.html", "hits.csv", std::nullopt}));
    EXPECT_EQ(a.levelsFile, "mixer.txt");
    EXPECT_EQ(a.wanted.n, 2);
    EXPECT_EQ(a.wanted.m, -1);
    EXPECT_EQ(a.maxOrder, 5);
    EXPECT_EQ(a.below, -60);
    EXPECT_EQ(a.guard, 2.5);
    ASSERT_TRUE(a.band);
    EXPECT_EQ(a.band->low, 2400);
    EXPECT_EQ(a.band->high, 2483.5);
    EXPECT_EQ(a.across, drawing::Across::intermediate);
    EXPECT_EQ(a.digits, families::Digits::file);

    // The defaults when only a file is given: no outputs, no levels, N and M both 1, the chart's
    // axis chosen automatically and the shortest digits. "--" lets the file's name begin with a
    // dash.
    const auto plain = std::get<Arguments>(parse({"--", "-odd name"}));
    EXPECT_EQ(plain.resultsFile, "-odd name");
    EXPECT_EQ(plain.outputs, OutputFiles{});
    EXPECT_FALSE(plain.levelsFile);
    EXPECT_EQ(plain.wanted.n, 1);
    EXPECT_EQ(plain.wanted.m, 1);
    EXPECT_EQ(plain.across, drawing::Across::automatic);
    EXPECT_EQ(plain.digits, families::Digits::shortest);
    // -1E3 is taken as LOW although it begins with a dash; it is -1000, which is below HIGH, -5.
    EXPECT_EQ(std::get<Arguments>(parse({"r", "--html", "o", "--band", "-1E3", "-5"})).band->low,
              -1000);
    EXPECT_EQ(std::get<Arguments>(parse({"r", "--svg", "o", "--x", "lo"})).across,
              drawing::Across::lo);
}

// Every output of the writers' table: its option names its file alone, the usage names it, it
// is refused twice or with an empty name, and the charts' options need an output that draws.
TEST(Arguments, EveryOutputOfTheWritersTableIsAnOptionOfItsOwn) {
    // Slot i of OutputFiles belongs to writers[i], which the loop relies on. A change in the
    // number of writers stops here, a reminder to extend the literal names after the loop as well.
    ASSERT_EQ(writers.size(), 4u);
    for (std::size_t i = 0; i < writers.size(); ++i) {
        const std::string option(writers[i].option);
        const auto parsed = parse({"r", writers[i].option, "out"});
        ASSERT_TRUE(std::holds_alternative<Arguments>(parsed)) << option;
        // Only slot i is filled, so the comparison also fails if an option writes its name into
        // another output's slot.
        OutputFiles expected;
        expected[i].emplace("out");
        EXPECT_EQ(std::get<Arguments>(parsed).outputs, expected) << option;
        // The two spaces before and " OUT " after tie the match to the option's own entry, so a
        // passing mention elsewhere in the usage is not enough.
        EXPECT_NE(usageText.find("  " + option + " OUT "), std::string_view::npos) << option;
        EXPECT_EQ(std::get<families::UsageError>(
                      parse({"r", writers[i].option, "a", writers[i].option, "b"}))
                      .message,
                  option + " given twice");
        EXPECT_EQ(std::get<families::UsageError>(parse({"r", writers[i].option, ""})).message,
                  option + ": the file's name is empty");
        // --band concerns a drawn chart. An output whose need is Needs::families draws none, so
        // given alone with --band it must be refused, while the others accept it.
        const auto banded = parse({"r", writers[i].option, "out", "--band", "1", "2"});
        EXPECT_EQ(std::holds_alternative<Arguments>(banded), writers[i].needs != Needs::families)
            << option;
    }
    // The loop above takes its names from the table itself and would still pass if an option were
    // renamed. These literals pin the names users type.
    for (const std::string_view option : {"--svg", "--html", "--csv", "--json"}) {
        EXPECT_TRUE(std::any_of(writers.begin(), writers.end(), [&](const Writer& writer) {
            return writer.option == option;
        })) << option;
    }
}

TEST(Arguments, HelpAndVersionAnswerWhateverElseStandsOnTheLine) {
    // The last row would be refused twice over, for the unknown --pdf and for two file names, yet
    // -h still wins.
    for (const std::vector<std::string_view>& words : {std::vector<std::string_view>{"--help"},
                                                       {"-h"},
                                                       {"res.txt", "--help"},
                                                       {"--pdf", "-h", "x", "y"}}) {
        const auto parsed = parse(words);
        ASSERT_TRUE(std::holds_alternative<Arguments>(parsed)) << joined(words);
        EXPECT_TRUE(std::get<Arguments>(parsed).help) << joined(words);
    }
    // Two file names are normally an error, but --version outranks it just as --help does.
    EXPECT_TRUE(std::get<Arguments>(parse({"a", "b", "--version"})).version);
    // After "--" even --help is a plain file name.
    EXPECT_EQ(std::get<Arguments>(parse({"--", "--help"})).resultsFile, "--help");
}

// Some rows sit on a boundary. LOW must be strictly below HIGH, so 2400 with 2400 is refused, and
// so is -0 with 0, which compare equal as numbers. "--max-order -1" is read as a value and refused
// for its range, not as an unknown option. "inf" and "nan" do not count as numbers.
TEST(Arguments, RefusesWhatItCannotFollowNamingTheArgument) {
    const struct {
        std::vector<std::string_view> words;
        const char* message;  // a part of it
    } cases[] = {
        {{}, "no results file"},
        {{"--svg", "out.svg"}, "no results file"},
        {{""}, "the results file's name is empty"},
        {{"a.txt", "b.txt"}, "one results file at a time (a.txt and b.txt)"},
        {{"a.txt", "--svg"}, "--svg"},
        {{"a.txt", "--svg", "o", "--svg", "p"}, "--svg given twice"},
        {{"a.txt", "--svg", ""}, "--svg: the file's name is empty"},
        {{"a.txt", "--csv", ""}, "--csv: the file's name is empty"},
        {{"a.txt", "--levels", ""}, "--levels: the file's name is empty"},
        {{"a.txt", "--colour"}, "unknown option --colour"},
        {{"a.txt", "--pdf", "x"}, "unknown option --pdf"},
        {{"a.txt", "--band", "1", "2"}, "give --svg or --html too"},
        {{"a.txt", "--guard", "1"}, "give --svg or --html too"},
        {{"a.txt", "--x", "lo"}, "give --svg or --html too"},
        {{"a.txt", "--wanted", "1"}, "--wanted takes N,M"},
        {{"a.txt", "--wanted", "1,x"}, "--wanted takes N,M"},
        {{"a.txt", "--wanted", ",1"}, "--wanted takes N,M"},
        {{"a.txt", "--wanted"}, "--wanted"},
        {{"a.txt", "--svg", "o", "--band", "2400"}, "--band needs 2 values"},
        {{"a.txt", "--svg", "o", "--band", "2.4G", "2500"}, "LOW must be a number"},
        {{"a.txt", "--svg", "o", "--band", "2400", "inf"}, "HIGH must be a number"},
        {{"a.txt", "--svg", "o", "--band", "2500", "2400"}, "LOW must be below HIGH"},
        {{"a.txt", "--svg", "o", "--band", "2400", "2400"}, "LOW must be below HIGH"},
        {{"a.txt", "--svg", "o", "--band", "-0", "0"}, "LOW must be below HIGH"},
        {{"a.txt", "--svg", "o", "--band", "1", "2", "--band", "1", "2"}, "--band given twice"},
        {{"a.txt", "--max-order", "five"}, "--max-order takes a number, not five"},
        {{"a.txt", "--max-order", "-1"}, "--max-order: K must be 0 or more"},
        {{"a.txt", "--below", "-60"}, "give --levels FILE too"},
        {{"a.txt", "--levels", "l", "--below", "x"}, "--below takes a number"},
        {{"a.txt", "--svg", "o", "--guard", "0"}, "--guard: MHZ must be above 0"},
        {{"a.txt", "--svg", "o", "--guard", "nan"}, "--guard takes a number"},
        {{"a.txt", "--svg", "o", "--x", "rf"}, "--x takes lo, if or auto, not rf"},
    };
    // Messages are matched in part, but the usage must come whole with each refusal, whichever
    // argument caused it.
    for (const auto& c : cases) {
        const auto parsed = parse(c.words);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << joined(c.words);
        EXPECT_NE(std::get<UsageError>(parsed).message.find(c.message), std::string::npos)
            << joined(c.words) << ": " << std::get<UsageError>(parsed).message;
        EXPECT_EQ(std::get<UsageError>(parsed).usage, usageText) << joined(c.words);
    }
}

TEST(Arguments, TheUsageFitsEightyColumnsAndNamesEveryOption) {
    // size() counts bytes, which equals columns as long as the usage is plain ASCII; a character
    // of several bytes would count more than once.
    std::istringstream lines{std::string(usageText)};
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
    }
    // Two spaces before and one after make the match exact: "  --x " is not satisfied by a longer
    // option that begins the same, nor "  -- " by any named option.
    for (const char* option : {"--svg", "--html", "--csv", "--wanted", "--max-order", "--levels",
                               "--below", "--file-digits", "--x", "--band", "--guard", "--"}) {
        EXPECT_NE(usageText.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace chart_command
