// The listing's screen pages and file bytes, with a real results file on disk.
#include "dialogue/listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "linux/system_media.h"
#include "unit/console/fake_terminal.h"
#include "unit/console/screen_text.h"
#include "unit/results/results_files.h"

namespace dialogue {
namespace {

using core::Single;
using sweep::HitRecorder;
using sweep::SweepState;
using testing_support::FakeTerminal;
using testing_support::ScriptExhausted;

const std::string headingsLine = testing_support::resultsHead();

class ListingTest : public ::testing::Test {
protected:
    ListingTest() : console_(&terminal_), results_(console_, media_) {
        console_.setDisplayMode(9);
        console_.setBackground(4);
        // The test's name is part of the path, so that two tests of this fixture don't write to
        // the same file.
        path_ =
            std::filesystem::temp_directory_path() /
            ("listing_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        results_.openResults(path_.string(), core::Site::resultsCreate);
        state_.columnSeparator = "\t";
    }
    // The body runs before the members are destroyed, so the results file may still be open here.
    // Linux allows that: the name goes at once, and the open file lives on until it is closed.
    ~ListingTest() override { std::filesystem::remove(path_); }

    // Reads through a stream of its own while the results file is still open, so a test that
    // compares these bytes also requires each line to have reached the file by the time recordHit
    // returns.
    std::string fileBytes() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string rowText(int row) const {
        return testing_support::trimmedRowText(console_.screen(), row);
    }

    // The arguments follow the order of the listing's columns: M, N, IF, LO, RF. Nothing ties the
    // RF to the others; recordHits passes 800 for every M, and the listing is expected to show it
    // as given.
    static SweepState hit(Single m, Single n, Single intermediate, Single local, Single rf) {
        return {m, n, intermediate, local, rf};
    }

    // The hits k = 1, 2, ...: M = k, so each line shows its number.
    void recordHits(ResultListing& listing, int count) {
        // The count starts again at 1 with each call, so a second call in the same test lists M =
        // 1 again rather than going on from the last number.
        for (int k = 1; k <= count; ++k) listing.recordHit(hit(Single(k), 1, 100, 1000, 800));
    }

    // The order of these members matters: the console keeps to this terminal, and the results file
    // is built from the console and the media, so each must be constructed before its users and
    // outlive them.
    FakeTerminal terminal_;
    console::Console console_;
    platform::SystemMedia media_;
    results::ResultsFile results_;
    SearchState state_;
    std::filesystem::path path_;
};

const std::string headingRow = std::string(8, ' ') + "M(IF)   N(LO)   IF      LO      RF";

// Fixes the layout the other tests count from: the banner on row 1, the headings on row 3 between
// blank rows, and the first hit on row 5. The file gets its heading line even when no hit follows.
TEST_F(ListingTest, ASearchWithoutHits) {
    ResultListing listing(state_, console_, results_);
    listing.beginListing();
    EXPECT_EQ(rowText(1), std::string(8, ' ') + "BEGIN SEARCH");
    EXPECT_EQ(rowText(2), "");
    EXPECT_EQ(rowText(3), headingRow);
    EXPECT_EQ(rowText(4), "");
    EXPECT_EQ(console_.screen().cursorRow(), 5);
    EXPECT_EQ(fileBytes(), headingsLine);
    EXPECT_EQ(fileBytes().size(), 26u);
}

TEST_F(ListingTest, AHitLineOnScreenAndInTheFile) {
    ResultListing listing(state_, console_, results_);
    listing.beginListing();
    listing.recordHit(hit(-2, 1, 100, 1000, 800));
    EXPECT_EQ(rowText(5), "        -2       1       100     1000    800");
    // A number's text is a minus sign or a blank, the digits and a closing blank, which is why 1
    // stands as " 1 " between TABs but -2 has no blank before it.
    EXPECT_EQ(fileBytes(), headingsLine + "\t-2 \t 1 \t 100 \t 1000 \t 800 \r\n");
    EXPECT_EQ(state_.pageLineCount, 1);
}

// A field without a number text fails where the screen would show it, before the file has its
// line: an overflow at that column's screen site.
TEST_F(ListingTest, AFieldWithoutANumberTextIsAnOverflowAtItsScreenColumn) {
    const Single infinity = std::numeric_limits<Single>::infinity();
    const struct {
        SweepState hit;
        core::Site site;
    } cases[] = {
        {hit(infinity, 1, 100, 1000, 800), core::Site::hitScreenIfHarmonic},
        {hit(-2, infinity, 100, 1000, 800), core::Site::hitScreenLoHarmonic},
        {hit(-2, 1, infinity, 1000, 800), core::Site::hitScreenIfFrequency},
        {hit(-2, 1, 100, infinity, 800), core::Site::hitScreenLoFrequency},
        {hit(-2, 1, 100, 1000, infinity), core::Site::hitScreenRfFrequency},
    };
    // One listing takes all five failing hits, so a failure must not stop the next hit from being
    // tried. The check after the loop then shows that none of them left even part of a line in the
    // file.
    ResultListing listing(state_, console_, results_);
    listing.beginListing();
    for (const auto& c : cases) {
        try {
            listing.recordHit(c.hit);
            ADD_FAILURE() << "listed, where site " << static_cast<int>(c.site) << " fails";
        } catch (const core::FatalError& failure) {
            EXPECT_EQ(failure.errorNumber, core::ErrorNumber::overflow);
            EXPECT_EQ(failure.site, c.site);
        }
    }
    EXPECT_EQ(fileBytes(), headingsLine);
}

// The RF text does not fit after the fifth TAB (column 73), so the result takes two rows on
// the screen; the file line is never broken.
TEST_F(ListingTest, ALongHitTakesTwoRows) {
    ResultListing listing(state_, console_, results_);
    listing.beginListing();
    const Single rf = 10.1f + 1000.1f;  // a sum of two Singles, rounded once
    listing.recordHit(hit(1, 1, 10.1f, 1000.1f, rf));
    const std::string firstRow = rowText(5);
    EXPECT_TRUE(firstRow.ends_with(" 1000.099975585938")) << firstRow;
    // The screen's TAB stops are 8 columns apart. The LO text starts at column 49 with its sign
    // blank, its 17 characters fill columns 50 to 66, and its closing blank takes 67. The next
    // stop, 73, leaves 8 columns, too few for the 19 characters of the RF text.
    EXPECT_EQ(firstRow.size(), 66u) << "the LO text's blank ends in column 67";
    EXPECT_EQ(rowText(6), " 1010.199951171875");
    EXPECT_EQ(console_.screen().cursorRow(), 7);
    EXPECT_EQ(fileBytes(), headingsLine +
                               "\t 1 \t 1 \t 10.10000038146973 \t 1000.099975585938 \t "
                               "1010.199951171875 \r\n");
}

// Hits 1 to 16 fill rows 5 to 20 without a pause. The 17th is shown on row 21 first, and only then
// does the listing ask for a key. None has been typed, so the fake terminal throws, which leaves
// the paused screen to be examined.
TEST_F(ListingTest, SeventeenHitsPauseOnceAndStartAFreshPage) {
    ResultListing listing(state_, console_, results_);
    listing.beginListing();
    recordHits(listing, 16);
    EXPECT_EQ(rowText(20), "         16      1       100     1000    800");
    EXPECT_THROW(recordHits(listing, 1), ScriptExhausted) << "waits for a key";
    EXPECT_EQ(rowText(21), "         1       1       100     1000    800");
    EXPECT_EQ(rowText(22), "");
    EXPECT_EQ(rowText(23), std::string(8, ' ') + "press any key to continue ...");
    EXPECT_EQ(console_.screen().cursorRow(), 24);
}

TEST_F(ListingTest, AfterThePauseTheNextResultStartsTheSecondPage) {
    ResultListing listing(state_, console_, results_);
    listing.beginListing();
    // The key has to be typed beforehand, because the pause happens inside the recordHit call for
    // the 17th hit. Its three bytes must count as one key press.
    terminal_.type("\x1bOP");  // an extended key continues too
    recordHits(listing, 17);
    // The fresh page is drawn as soon as the key arrives, not when the next hit comes: the line
    // count is back at 0 and the headings stand on row 3 again, this time without the banner on
    // row 1.
    EXPECT_EQ(state_.pageLineCount, 0);
    EXPECT_EQ(rowText(1), "");
    EXPECT_EQ(rowText(2), "");
    EXPECT_EQ(rowText(3), headingRow);
    EXPECT_EQ(rowText(4), "");
    EXPECT_EQ(console_.screen().cursorRow(), 5);
    listing.recordHit(hit(18, 1, 100, 1000, 800));
    EXPECT_EQ(rowText(5), "         18      1       100     1000    800");
    std::string expected = headingsLine;
    for (int k = 1; k <= 17; ++k)
        expected += "\t " + std::to_string(k) + " \t 1 \t 100 \t 1000 \t 800 \r\n";
    expected += "\t 18 \t 1 \t 100 \t 1000 \t 800 \r\n";
    EXPECT_EQ(fileBytes(), expected) << "the file gets every hit, paging or not";
}

// The sweep's checkpoints: a termination asked for ends the search at a row start only, and
// either kind lets the screen follow a resized terminal.
TEST_F(ListingTest, CheckpointsEndAtARowStartAndFollowTheTerminal) {
    using Checkpoint = HitRecorder::Checkpoint;
    ResultListing listing(state_, console_, results_);
    listing.beginListing();
    for (const Checkpoint where : {Checkpoint::withinRow, Checkpoint::rowStart}) {
        // The write count is taken and the resize raised anew in each round, so that each kind of
        // checkpoint has to repaint by itself and cannot pass on the other's output.
        const std::size_t writes = terminal_.writes;
        terminal_.resized = true;
        listing.checkpoint(where);
        EXPECT_GT(terminal_.writes, writes) << "repainted after a resize";
    }
    terminal_.terminationAsked = true;
    // The request must outlast this call: it is made once, passed over in the middle of a row, and
    // still has to end the search at the next row start.
    EXPECT_NO_THROW(listing.checkpoint(Checkpoint::withinRow));
    EXPECT_THROW(listing.checkpoint(Checkpoint::rowStart), core::TerminationRequested);
}

}  // namespace
}  // namespace dialogue
