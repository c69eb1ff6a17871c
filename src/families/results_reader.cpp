#include "families/results_reader.h"

#include <charconv>
#include <cstdio>

#include "core/results_format.h"

namespace families {

namespace {

// Lines end at the line end's LF; the CR before it may be missing, as in a file whose line ends
// were converted.
constexpr char lineFeed = core::lineEnd.back();
constexpr std::string_view carriageReturn = core::lineEnd.substr(0, core::lineEnd.size() - 1);
constexpr char separator = core::fieldSeparator.front();
static_assert(core::fieldSeparator.size() == 1 && carriageReturn.size() == 1);

// No line of a results file is longer: five fields of a TAB and at most 24 characters, and the
// CR. A longer run without a line end is read as one line and refused, so memory stays bounded.
constexpr std::size_t longestLine = 160;

constexpr std::string_view hitLineShape =
    "a hit line (five numbers, each after a TAB and ending in a blank)";

constexpr int maxDigits = 16;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string describeByte(char c) {
    if (c >= 0x21 && c <= 0x7e) return std::string("'") + c + "'";
    if (c == ' ') return "a blank";
    if (c == '\t') return "a TAB";
    if (c == '\r') return "a CR";
    char code[16];
    std::snprintf(code, sizeof code, "byte 0x%02X", static_cast<unsigned char>(c));
    return code;
}

// Walks one hit line byte by byte. Each expect... step either moves on, or stops the walk as
// incomplete (the bytes ran out) or invalid (a byte that fits no number text).
class HitLineScanner {
public:
    explicit HitLineScanner(std::string_view line) : line_(line) {}

    LineVerdict scan(Hit& hit) {
        for (Number Hit::*field : core::columnFields<Hit>) {
            if (!expect(separator, "a TAB") || !scanNumber(hit.*field)) return verdict_;
        }
        if (at_ < line_.size()) {
            fail("the line end after the fifth number");
        }
        return verdict_;
    }

private:
    bool atEnd() {
        if (at_ < line_.size()) return false;
        verdict_.status = LineVerdict::Status::incomplete;
        return true;
    }

    bool fail(std::string_view expected) {
        verdict_.status = LineVerdict::Status::invalid;
        verdict_.column = at_ + 1;
        verdict_.problem =
            "expected " + std::string(expected) + ", found " + describeByte(line_[at_]);
        return false;
    }

    bool expect(char c, std::string_view expected) {
        if (atEnd()) return false;
        if (line_[at_] != c) return fail(expected);
        ++at_;
        return true;
    }

    // A run of digits; a number text holds at most 16 of them before its exponent.
    bool digits(std::string_view expected) {
        if (atEnd()) return false;
        if (!isDigit(line_[at_])) return fail(expected);
        while (at_ < line_.size() && isDigit(line_[at_])) {
            if (++digitCount_ > maxDigits) return fail("at most 16 digits in a number");
            ++at_;
        }
        return true;
    }

    // Sign (blank or '-'), then digits with at most one point, with digits after a point, then an
    // optional exponent E, sign, three digits; then the blank that ends every number text.
    bool scanNumber(Number& number) {
        if (atEnd()) return false;
        if (line_[at_] != ' ' && line_[at_] != '-') return fail("a blank or '-' before a number");
        const std::size_t signAt = at_++;
        digitCount_ = 0;
        if (atEnd()) return false;
        if (line_[at_] != '.' && !digits("a digit or '.'")) return false;
        if (at_ < line_.size() && line_[at_] == '.') {
            ++at_;
            if (!digits("a digit after the point")) return false;
        }
        if (at_ < line_.size() && line_[at_] == 'E') {
            ++at_;
            if (atEnd()) return false;
            if (line_[at_] != '+' && line_[at_] != '-') return fail("'+' or '-' after E");
            ++at_;
            for (int i = 0; i < 3; ++i) {
                if (atEnd()) return false;
                if (!isDigit(line_[at_])) return fail("three digits of the exponent");
                ++at_;
            }
        }
        const std::size_t bodyEnd = at_;
        if (!expect(' ', "a digit or the blank that ends a number")) return false;

        const std::size_t textStart = line_[signAt] == '-' ? signAt : signAt + 1;
        number.text = line_.substr(textStart, bodyEnd - textStart);
        const auto [end, error] =
            std::from_chars(line_.data() + textStart, line_.data() + bodyEnd, number.value);
        if (error != std::errc{} || end != line_.data() + bodyEnd) {
            at_ = signAt + 1;
            return fail("a number within range");
        }
        number.value += 0.0;  // -0 and 0 are one value
        return true;
    }

    std::string_view line_;
    std::size_t at_ = 0;
    int digitCount_ = 0;  // of the number being scanned
    LineVerdict verdict_;
};

}  // namespace

LineVerdict parseHitLine(std::string_view line, Hit& hit) { return HitLineScanner(line).scan(hit); }

void ResultsReader::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t lineEnd = bytes.find(lineFeed);
        if (lineEnd == std::string_view::npos) {
            pending_.append(bytes);
            if (pending_.size() > longestLine) {
                takeLine(pending_);
                pending_.clear();
            }
            return;
        }
        if (pending_.empty()) {
            takeLine(bytes.substr(0, lineEnd));
        } else {
            pending_.append(bytes.substr(0, lineEnd));
            takeLine(pending_);
            pending_.clear();
        }
        bytes.remove_prefix(lineEnd + 1);
    }
}

void ResultsReader::takeLine(std::string_view line) {
    ++lineNumber_;
    if (line.ends_with(carriageReturn)) line.remove_suffix(1);
    if (lineNumber_ == 1) return checkHeading(line);
    if (lineNumber_ == 2) return checkLoneTab(line);
    Hit hit;
    const LineVerdict verdict = parseHitLine(line, hit);
    if (verdict.status != LineVerdict::Status::complete) failHitLine(line, verdict);
    ++hitCount_;
    sink_.take(hit);
}

// A file whose lines end in CR alone reads as one long first line: the heading, a CR, and the
// rest of the file.
void ResultsReader::checkHeading(std::string_view line) const {
    if (line == core::headingLine()) return;
    if (line.starts_with(core::headingLine() + std::string(carriageReturn))) {
        throw NotResults(lineNumber_,
                         "the lines end in CR alone; a results file's lines end in CR LF or LF "
                         "(tr '\\r' '\\n' converts them)");
    }
    std::string expected = "expected the heading line of a results file (";
    for (const std::string_view heading : core::columnHeadings) {
        expected.append(expected.ends_with('(') ? "TAB " : " TAB ").append(heading);
    }
    throw NotResults(lineNumber_, expected.append(")"));
}

void ResultsReader::checkLoneTab(std::string_view line) const {
    if (line != core::loneSeparatorLine) {
        throw NotResults(lineNumber_, "expected a line holding a lone TAB");
    }
}

void ResultsReader::failHitLine(std::string_view line, const LineVerdict& verdict) const {
    if (verdict.status == LineVerdict::Status::incomplete) {
        throw NotResults(lineNumber_, "expected " + std::string(hitLineShape) +
                                          ", but the line "
                                          "ends after " +
                                          std::to_string(line.size()) + " characters");
    }
    throw NotResults(lineNumber_, "expected " + std::string(hitLineShape) + "; at column " +
                                      std::to_string(verdict.column) + " " + verdict.problem);
}

std::optional<std::string> ResultsReader::finish() {
    if (pending_.empty()) {
        if (lineNumber_ == 0) {
            throw NotResults(1, "the file is empty; expected the heading line of a results file");
        }
        if (lineNumber_ == 1) {
            return "the file ends after the heading line, cut short before the lone TAB line; "
                   "it holds no hits";
        }
        return std::nullopt;
    }
    std::string line = std::move(pending_);
    pending_.clear();
    return takeUnendedLine(line);
}

std::optional<std::string> ResultsReader::takeUnendedLine(std::string_view line) {
    const std::uint64_t number = lineNumber_ + 1;
    const std::string where = "line " + std::to_string(number);
    if (line.ends_with(carriageReturn)) line.remove_suffix(1);
    const auto isCutFrom = [&](std::string_view whole) { return whole.starts_with(line); };
    if (number <= 2) {
        const std::string_view whole =
            number == 1 ? std::string_view(core::headingLine()) : core::loneSeparatorLine;
        if (!isCutFrom(whole)) {
            takeLine(line);  // refuses it with the line's own message
        }
        lineNumber_ = number;
        return where + " is cut short (no line end); the file holds no hits";
    }
    Hit hit;
    const LineVerdict verdict = parseHitLine(line, hit);
    lineNumber_ = number;
    switch (verdict.status) {
        case LineVerdict::Status::invalid: failHitLine(line, verdict);
        case LineVerdict::Status::incomplete:
            return where + " is cut short (no line end, its hit incomplete); it is left out";
        case LineVerdict::Status::complete: break;
    }
    ++hitCount_;
    sink_.take(hit);
    return where + " has no line end; its five numbers are whole and its hit is counted";
}

}  // namespace families
