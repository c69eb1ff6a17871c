// Whole searches on a real terminal: the pages, the pause, the end-of-search line and the file.
#include "e2e/spursearch_session.h"
#include "sweep/sweep_records.h"
#include "unit/results/results_files.h"

namespace e2e {
namespace {

using core::Single;
using testing_support::resultsHead;

const std::string pausePrompt = std::string(8, ' ') + "press any key to continue ...";

struct Hit {
    int m, n, intermediate, local, rf;
};

// The 40 products of N, M in {-1, 0}, LO 1000, IF 100 to 109, in visiting order; the band
// from -1E9 to 1E9 holds them all.
std::vector<Hit> fortyHits() {
    std::vector<Hit> hits;
    for (int n = -1; n <= 0; ++n) {
        for (int m = -1; m <= 0; ++m) {
            for (int f = 100; f <= 109; ++f) hits.push_back({m, n, f, 1000, n * 1000 + m * f});
        }
    }
    return hits;
}

std::string numberText(int value) {
    std::string text(1, value < 0 ? '-' : ' ');
    return text.append(std::to_string(value < 0 ? -value : value)).append(" ");
}

// The screen row of a result: each field after a TAB to the next tab stop.
std::string screenRow(const Hit& hit) {
    std::string row;
    for (const int value : {hit.m, hit.n, hit.intermediate, hit.local, hit.rf}) {
        row.append(8 - row.size() % 8, ' ');
        row += numberText(value);
    }
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

std::string fileLine(const Hit& hit) {
    return testing_support::hitLineOf(sweep::SweepState{
        Single(hit.m), Single(hit.n), Single(hit.intermediate), Single(hit.local), Single(hit.rf)});
}

TEST(Search, FortyHitsOnThreePagesThenRTwiceAndSearchesReplacingTheFile) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(answerAll(
        session, {"-1E9", "1E9", "1000", "1000", "100", "109", "1", "1", "1", "hits.txt"}));
    const std::vector<Hit> hits = fortyHits();

    ASSERT_TRUE(session.waitForRow(23, pausePrompt));
    EXPECT_EQ(session.rowText(1), std::string(8, ' ') + "BEGIN SEARCH");
    EXPECT_EQ(session.rowText(2), "");
    EXPECT_EQ(session.rowText(3), headingRow);
    EXPECT_EQ(session.rowText(4), "");
    for (int i = 0; i < 17; ++i) EXPECT_EQ(session.rowText(5 + i), screenRow(hits[i])) << i;
    EXPECT_EQ(session.rowText(22), "");
    std::string expectedFile = resultsHead();
    for (int i = 0; i < 17; ++i) expectedFile += fileLine(hits[i]);
    EXPECT_EQ(folder.read("hits.txt"), expectedFile) << "the file holds what was listed";

    session.type(keys::f5);  // any key continues, an extended one too
    ASSERT_TRUE(session.waitForRow(5, screenRow(hits[17])));
    ASSERT_TRUE(session.waitForRow(23, pausePrompt));
    EXPECT_EQ(session.rowText(1), "");
    EXPECT_EQ(session.rowText(2), "");
    EXPECT_EQ(session.rowText(3), headingRow);
    EXPECT_EQ(session.rowText(4), "");
    for (int i = 0; i < 17; ++i) EXPECT_EQ(session.rowText(5 + i), screenRow(hits[17 + i])) << i;

    session.type(" ");
    ASSERT_TRUE(session.waitForRow(12, endOfSearchRow));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(session.rowText(5 + i), screenRow(hits[34 + i])) << i;
    EXPECT_EQ(session.rowText(11), "");
    for (int i = 17; i < 40; ++i) expectedFile += fileLine(hits[i]);
    EXPECT_EQ(folder.read("hits.txt"), expectedFile);

    // The last page held 6: the next search starts a page of its own and pauses after 17 again.
    session.type("R");
    ASSERT_TRUE(answerAll(
        session, {"-1E9", "1E9", "1000", "1000", "100", "109", "1", "1", "1", "hits.txt"}));
    ASSERT_TRUE(session.waitForRow(23, pausePrompt));
    EXPECT_EQ(session.rowText(1), std::string(8, ' ') + "BEGIN SEARCH");
    for (int i = 0; i < 17; ++i) EXPECT_EQ(session.rowText(5 + i), screenRow(hits[i])) << i;
    EXPECT_EQ(session.rowText(22), "");
    session.type(" ");
    ASSERT_TRUE(session.waitForRow(5, screenRow(hits[17])));
    ASSERT_TRUE(session.waitForRow(23, pausePrompt));
    session.type(" ");
    ASSERT_TRUE(session.waitForRow(12, endOfSearchRow));
    EXPECT_EQ(folder.read("hits.txt"), expectedFile);

    session.type("R");
    ASSERT_TRUE(
        answerAll(session, {"990", "1010", "900", "900", "100", "100", "1", "1", "1", "hits.txt"}));
    ASSERT_TRUE(session.waitForRow(6, endOfSearchRow));
    EXPECT_EQ(session.rowText(5), "") << "no hits: the listing's empty row, then the end";
    EXPECT_EQ(folder.read("hits.txt"), resultsHead()) << "the file was replaced";
    session.type("E");
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
}

TEST(Search, AnEndlessSearchIsRefusedAndRTakesANewOne) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(answerAll(
        session, {"0", "2000", "900", "1000", "100", "200", "1", "1", "0", "endless.txt"}));
    ASSERT_TRUE(session.waitForScreenContaining("press (R) to retry or (E) to exit"));
    EXPECT_EQ(session.rowText(3), headingRow);
    EXPECT_NE(session.rowText(5).find("Frequency step value"), std::string::npos)
        << session.rowText(5);
    EXPECT_EQ(folder.read("endless.txt"), resultsHead());
    session.type("r");
    ASSERT_TRUE(session.waitForRow(firstPromptRow, "RF lower frequency (MHz) ?"));
}

// A search of about 10^12 products without hits: it runs until the break key stops it.
TEST(Search, ALongSearchFollowsAResizeAndStopsAtTheBreakKey) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(
        answerAll(session, {"-2", "-1", "1", "1000000", "1", "10000", "5", "5", "1", "long.txt"}));
    ASSERT_TRUE(session.waitForRow(3, headingRow));
    ASSERT_TRUE(session.waitForQuiet());
    // A terminal may drop its scroll region and content when it changes size, so the program
    // paints everything again, the scroll region first, while the search goes on.
    const std::size_t beforeResize = session.transcript().size();
    session.resize(30, 100);
    EXPECT_TRUE(session.waitUntil(
        [&] { return session.transcript().find("\x1b[1;24r", beforeResize) != std::string::npos; },
        "the screen painted again while the search runs"));
    ASSERT_TRUE(session.waitForQuiet());
    EXPECT_EQ(session.cell(30, 100).shownBackground(), (Rgb{170, 0, 0}));
    EXPECT_EQ(session.rowText(3), headingRow);
    session.type(keys::breakKey);
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + 3));
    EXPECT_FALSE(session.alternateScreen());
    EXPECT_EQ(folder.read("long.txt"), resultsHead());
}

}  // namespace
}  // namespace e2e
