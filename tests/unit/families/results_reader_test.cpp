// The results-file reader on whole files fed in pieces: hits handed on with their exact texts,
// every kind of line that is refused with its line and column, and files cut short.
#include "families/results_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/results_format.h"
#include "unit/results/results_files.h"

namespace families {
namespace {

const std::string head = testing_support::resultsHead();
// Without a line end: the cases add "\r\n" themselves, or cut the text within it.
const std::string& headingLine = core::headingLine();

// The file with each CR LF turned into CR alone.
std::string crAlone(std::string file) {
    // Erasing at `at + 1` drops the LF and keeps the CR, so "a\r\nb" becomes "a\rb" and the next
    // search no longer finds that pair.
    for (std::size_t at; (at = file.find("\r\n")) != std::string::npos;) file.erase(at + 1, 1);
    return file;
}

// Drops every CR wherever it stands, so it suits only text whose CRs all belong to line ends.
std::string withLineFeedsOnly(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Both vectors grow by one in each take(), so the same index in each means the same hit.
struct Recorded {
    std::vector<std::string> texts;  // the five texts of each hit, joined by '|'
    std::vector<double> rf;
};

// Makes its own strings from the texts, so what is compared after finish() does not depend on how
// long the Hit handed in stays valid.
struct RecordingSink : HitSink {
    Recorded recorded;
    void take(const Hit& hit) override {
        std::string joined;
        // This order is that of the columns in a line, the IF harmonic before the LO harmonic:
        // "\t-2 \t 1 \t 100 \t 1000 \t 800 " gives "-2|1|100|1000|800|", and -2 times 100 plus 1
        // times 1000 is 800. The '|' after each text makes a blank left on a number show as a
        // difference.
        for (const Number* n : {&hit.ifHarmonic, &hit.loHarmonic, &hit.ifFrequency,
                                &hit.loFrequency, &hit.rfFrequency}) {
            joined += std::string(n->text) + "|";
        }
        recorded.texts.push_back(joined);
        recorded.rf.push_back(hit.rfFrequency.value);
    }
};

// Feeds the file in pieces of `pieceSize` bytes, so that lines are split across pieces.
std::optional<std::string> readAll(const std::string& file, RecordingSink& sink,
                                   std::size_t pieceSize) {
    // `pieceSize` must be above zero, or the loop would not advance. A refusal leaves here as a
    // NotResults exception; a returned text is the warning about a file cut short.
    ResultsReader reader(sink);
    for (std::size_t at = 0; at < file.size(); at += pieceSize) {
        // substr shortens the last piece to what is left of the file.
        reader.feed(std::string_view(file).substr(at, pieceSize));
    }
    // Must follow the last piece, since only here does the reader learn that nothing more comes.
    // An empty file is never fed at all, so its refusal comes from this call.
    return reader.finish();
}

TEST(ResultsReader, HandsOnEveryHitWithItsTextsWhateverThePiecesAndLineEnds) {
    // Line ends are added below. Between them the lines hold a '-' in the place of the leading
    // blank, a point with no digit before it, and exponents of three digits.
    const std::string lines[] = {
        "\t-2 \t 1 \t 100 \t 1000 \t 800 ",
        "\t 1 \t 1 \t 10.10000038146973 \t 1000.099975585938 \t 1010.199951171875 ",
        "\t 0 \t 0 \t-.5 \t .5 \t 0 ",
        "\t 1 \t 1 \t 1.000000027256422E+016 \t 9.999999682655225E-021 \t-1.000000020040877E+020 ",
    };
    const std::vector<std::string> expected = {
        "-2|1|100|1000|800|",
        "1|1|10.10000038146973|1000.099975585938|1010.199951171875|",
        "0|0|-.5|.5|0|",
        "1|1|1.000000027256422E+016|9.999999682655225E-021|-1.000000020040877E+020|",
    };
    for (const std::string lineEnd : {"\r\n", "\n"}) {
        // The head is changed along with the hits, so that each file has one kind of line end
        // throughout.
        std::string file = lineEnd == "\n" ? withLineFeedsOnly(head) : head;
        for (const std::string& line : lines) file += line + lineEnd;
        // Pieces of one byte put a border between each CR and its LF and inside every number; the
        // last size hands the whole file over at once.
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, file.size()}) {
            RecordingSink sink;
            EXPECT_EQ(readAll(file, sink, pieceSize), std::nullopt);
            EXPECT_EQ(sink.recorded.texts, expected) << "pieces of " << pieceSize;
            // Stops the test here if a hit is missing, as the lines below index up to 3. They
            // compare doubles exactly, without a tolerance.
            ASSERT_EQ(sink.recorded.rf.size(), 4u);
            EXPECT_EQ(sink.recorded.rf[1], 1010.199951171875);
            EXPECT_EQ(sink.recorded.rf[3], -1.000000020040877E+020);
        }
    }
}

// The head alone counts as a whole file, so there is no warning; a file that ends after the
// heading line gets one, as the cut cases show.
TEST(ResultsReader, AFileWithoutHitsHasNone) {
    RecordingSink sink;
    EXPECT_EQ(readAll(head, sink, 5), std::nullopt);
    EXPECT_TRUE(sink.recorded.texts.empty());
}

struct RefusedCase {
    const char* name;
    std::string file;
    std::uint64_t line;
    std::string message;  // a part of the message
};

TEST(ResultsReader, RefusesWhatIsNotAResultsFileNamingTheLineAndWhatWasExpected) {
    const std::string hit = "\t 1 \t 1 \t 100 \t 1000 \t 1100 \r\n";
    // Columns count from 1 and a TAB is one column: in "\t 1 \t 1 \t 100\t" the third number fills
    // columns 11 to 13, so the TAB in place of its blank is at 14. Texts that hold a NUL are built
    // with their length, as a plain literal would end at the first NUL.
    const RefusedCase cases[] = {
        {"an empty file", "", 1, "the file is empty"},
        {"another heading", head.substr(1), 1, "the heading line"},
        {"a text file", "hello\nworld\n", 1, "the heading line"},
        {"a binary file", std::string("\x89PNG\r\n\x1a\n\0\0", 10), 1, "the heading line"},
        {"a heading without the lone TAB", headingLine + "\r\n" + hit, 2, "a lone TAB"},
        {"CR line ends, no hits", crAlone(head), 1, "the lines end in CR alone"},
        {"CR line ends, more than a line's length", crAlone(head + hit + hit + hit + hit + hit), 1,
         "the lines end in CR alone"},
        {"an empty line among the hits", head + hit + "\r\n" + hit, 4,
         "the line ends after 0 characters"},
        {"four numbers", head + "\t 1 \t 1 \t 100 \t 1000 \r\n", 3, "ends after"},
        {"six numbers", head + "\t 1 \t 1 \t 100 \t 1000 \t 1100 \t 5 \r\n", 3,
         "column 29 expected the line end after the fifth number, found a TAB"},
        {"a number without its blank", head + "\t 1 \t 1 \t 100\t 1000 \t 1100 \r\n", 3,
         "column 14 expected a digit or the blank that ends a number, found a TAB"},
        {"a plus sign", head + "\t+1 \t 1 \t 100 \t 1000 \t 1100 \r\n", 3,
         "column 2 expected a blank or '-' before a number, found '+'"},
        {"blanks for a TAB", head + "    1 \t 1 \t 100 \t 1000 \t 1100 \r\n", 3,
         "column 1 expected a TAB, found a blank"},
        {"a comma for the point", head + "\t 1 \t 1 \t 100,5 \t 1000 \t 1100 \r\n", 3,
         "column 14 expected a digit or the blank that ends a number, found ','"},
        {"a point without digits", head + "\t 1 \t 1 \t 100. \t 1000 \t 1100 \r\n", 3,
         "expected a digit after the point"},
        {"an exponent without its sign", head + "\t 1 \t 1 \t 1E016 \t 1000 \t 1100 \r\n", 3,
         "expected '+' or '-' after E"},
        {"a short exponent", head + "\t 1 \t 1 \t 1E+16 \t 1000 \t 1100 \r\n", 3,
         "three digits of the exponent"},
        {"an exponent beyond any number", head + "\t 1 \t 1 \t 1E+999 \t 1000 \t 1100 \r\n", 3,
         "a number within range"},
        {"seventeen digits", head + "\t 1 \t 1 \t 12345678901234567 \t 1000 \t 1100 \r\n", 3,
         "at most 16 digits"},
        {"a NUL byte", head + hit + std::string("\t 1 \t\0", 6) + "\r\n", 4, "byte 0x00"},
        {"a CR inside a line", head + "\t 1 \t 1\r \t 100 \t 1000 \t 1100 \r\n", 3, "a CR"},
        {"a last line that fits no hit line", head + hit + "\tx", 4, "found 'x'"},
        {"a long line without a line end", head + std::string(100000, '7'), 3,
         "expected a TAB, found '7'"},
    };
    for (const RefusedCase& c : cases) {
        RecordingSink sink;
        try {
            readAll(c.file, sink, 3);
            // Reached only when nothing was thrown; a mere warning counts as not refused.
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const NotResults& refused) {
            EXPECT_EQ(refused.lineNumber(), c.line) << c.name;
            EXPECT_NE(std::string(refused.what()).find(c.message), std::string::npos)
                << c.name << ": " << refused.what();
        }
    }
}

struct CutCase {
    const char* name;
    std::string file;
    std::size_t hits;
    std::string warning;  // a part of it
};

// Whether the last line still counts turns on the blank after its fifth number. Without it "1100"
// might have gone on with more digits, so the line is dropped; with it the number is whole, and
// the hit is handed on though the line end is missing.
TEST(ResultsReader, AFileCutShortGivesItsWholeLinesAndAWarning) {
    const std::string hit = "\t 1 \t 1 \t 100 \t 1000.099975585938 \t 1100.099975585938 \r\n";
    const CutCase cases[] = {
        {"within the heading line", headingLine.substr(0, 9), 0, "line 1 is cut short"},
        {"after the heading line", headingLine + "\r\n", 0, "ends after the heading line"},
        {"within a number", head + hit + "\t 1 \t 1 \t 100 \t 1000.0999", 1, "line 4 is cut short"},
        {"after a TAB", head + hit + hit + "\t", 2, "line 5 is cut short"},
        {"before the last blank", head + hit + "\t 1 \t 1 \t 100 \t 1000 \t 1100", 1,
         "line 4 is cut short"},
        {"before the CR", head + hit + "\t 1 \t 1 \t 100 \t 1000 \t 1100 ", 2,
         "line 4 has no line end; its five numbers are whole"},
        {"between CR and LF", head + hit + "\t 1 \t 1 \t 100 \t 1000 \t 1100 \r", 2,
         "line 4 has no line end"},
    };
    for (const CutCase& c : cases) {
        RecordingSink sink;
        const auto warning = readAll(c.file, sink, 4);
        EXPECT_EQ(sink.recorded.texts.size(), c.hits) << c.name;
        // The warning is dereferenced below, so a case without one ends the test.
        ASSERT_TRUE(warning) << c.name;
        EXPECT_NE(warning->find(c.warning), std::string::npos) << c.name << ": " << *warning;
    }
}

}  // namespace
}  // namespace families
