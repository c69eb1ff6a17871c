// The command line of spurchart: what it takes, and every word it refuses with the reason.
#include "chart/arguments.h"

#include <gtest/gtest.h>

namespace chart {
namespace {

// Stands in for a command line without the program's name: the vector holds the words that would
// follow it. The views point at string literals, so they outlive the call.
std::variant<Arguments, UsageError> parse(std::vector<std::string_view> words) {
    return parseArguments(words);
}

TEST(Arguments, TakesTheFileAndTheChartOptionsInAnyOrder) {
    // --band takes the two words after it, so neither 2400 nor 2483.5 is mistaken for the results
    // file. "2,-1" splits at the comma into N = 2 and M = -1.
    const auto parsed =
        parse({"--band", "2400", "2483.5", "res.txt", "--svg", "out.svg", "--wanted", "2,-1"});
    ASSERT_TRUE(std::holds_alternative<Arguments>(parsed));
    const Arguments& a = std::get<Arguments>(parsed);
    EXPECT_EQ(a.resultsFile, "res.txt");
    EXPECT_EQ(a.chartFile, "out.svg");
    EXPECT_EQ(a.wantedN, 2);
    EXPECT_EQ(a.wantedM, -1);
    ASSERT_TRUE(a.band);
    EXPECT_EQ(a.band->low, 2400);
    EXPECT_EQ(a.band->high, 2483.5);

    // After "--" a word that begins with a dash is the file's name. With no --wanted, N and M are
    // both 1.
    const auto plain = std::get<Arguments>(parse({"--", "-odd name"}));
    EXPECT_EQ(plain.resultsFile, "-odd name");
    EXPECT_FALSE(plain.chartFile);
    EXPECT_EQ(plain.wantedN, 1);
    EXPECT_EQ(plain.wantedM, 1);
    EXPECT_TRUE(std::get<Arguments>(parse({"res.txt", "--help"})).help);
    EXPECT_TRUE(std::get<Arguments>(parse({"-h"})).help);
    // A value may begin with a dash: "-1E3" is read as LOW, -1000, not as an option, and lies
    // below HIGH, -5, as the band requires.
    EXPECT_EQ(std::get<Arguments>(parse({"r", "--svg", "o", "--band", "-1E3", "-5"})).band->low,
              -1000);
}

TEST(Arguments, RefusesWhatItCannotFollowSayingWhy) {
    const struct {
        std::vector<std::string_view> words;
        const char* message;  // a part of it
    } cases[] = {
        {{}, "no results file"},
        {{"--svg", "out.svg"}, "no results file"},
        {{"a.txt", "b.txt"}, "one results file at a time"},
        {{"a.txt", "--svg"}, "--svg needs"},
        {{"a.txt", "--svg", "o", "--svg", "p"}, "--svg given twice"},
        {{"a.txt", "--svg", ""}, "name is empty"},
        {{"a.txt", "--colour"}, "unknown option --colour"},
        {{"a.txt", "-"}, "unknown option -"},
        {{"a.txt", "--band", "1", "2"}, "give --svg OUT too"},
        {{"a.txt", "--wanted", "1,1"}, "give --svg OUT too"},
        {{"a.txt", "--svg", "o", "--wanted", "1"}, "--wanted takes N,M"},
        {{"a.txt", "--svg", "o", "--wanted", "1,x"}, "--wanted takes N,M"},
        {{"a.txt", "--svg", "o", "--wanted", ",1"}, "--wanted takes N,M"},
        {{"a.txt", "--svg", "o", "--wanted"}, "--wanted needs"},
        {{"a.txt", "--svg", "o", "--band", "2400"}, "--band needs HIGH"},
        {{"a.txt", "--svg", "o", "--band", "2.4G", "2500"}, "LOW must be a number"},
        {{"a.txt", "--svg", "o", "--band", "2400", "inf"}, "HIGH must be a number"},
        {{"a.txt", "--svg", "o", "--band", "2500", "2400"}, "LOW must be below HIGH"},
        {{"a.txt", "--svg", "o", "--band", "1", "2", "--band", "1", "2"}, "given twice"},
        {{""}, "name is empty"},
    };
    // Each message is matched as a part, so the wording around it may change without touching the
    // table.
    for (const auto& c : cases) {
        const auto parsed = parse(c.words);
        std::string joined;
        // Brackets keep an empty word visible: a.txt, --svg and an empty name show as
        // [a.txt][--svg][].
        for (const auto word : c.words) joined.append("[").append(word).append("]");
        // ASSERT ends the test at the first case that is accepted, because std::get on the next
        // line would throw on the wrong alternative.
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << joined;
        EXPECT_NE(std::get<UsageError>(parsed).message.find(c.message), std::string::npos)
            << joined << ": " << std::get<UsageError>(parsed).message;
    }
}

}  // namespace
}  // namespace chart
