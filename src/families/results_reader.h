// Reads a results file as bytes arrive, line by line: the heading line, the lone TAB line, then
// one hit of five number texts a line. Owns the checking of every line and the one unfinished
// line; holds nothing else, so a file of any length is read in constant memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace families {

// One number of a hit line: its value and its number text without the surrounding blanks,
// viewing the line (valid only while the hit is handed on).
struct Number {
    double value = 0;
    std::string_view text;
};

// A hit, its fields named as the sweep's state names them (core::columnFields puts them in the
// order of the file's columns).
struct Hit {
    Number ifHarmonic;
    Number loHarmonic;
    Number ifFrequency;
    Number loFrequency;
    Number rfFrequency;
};

class HitSink {
public:
    virtual ~HitSink() = default;
    virtual void take(const Hit& hit) = 0;
};

// What one hit line came to. `incomplete`: every byte fits a hit line but the line stops before
// the fifth number's blank, as a line cut short does.
struct LineVerdict {
    enum class Status : std::uint8_t { complete, incomplete, invalid };
    Status status = Status::complete;
    std::size_t column = 0;  // of the first byte that does not fit (from 1), when invalid
    std::string problem;     // what was expected there and what stands there, when invalid
};

// Checks one hit line (without its line end) and fills `hit` when it is complete.
LineVerdict parseHitLine(std::string_view line, Hit& hit);

// Not a results file: names the line (from 1) and what was expected there.
class NotResults : public std::runtime_error {
public:
    NotResults(std::uint64_t lineNumber, const std::string& what)
        : std::runtime_error(what), lineNumber_(lineNumber) {}
    std::uint64_t lineNumber() const { return lineNumber_; }

private:
    std::uint64_t lineNumber_;
};

class ResultsReader {
public:
    explicit ResultsReader(HitSink& sink) : sink_(sink) {}

    // Takes the next bytes of the file; every line they end is checked and its hit handed on.
    // Throws NotResults at the first line that does not fit.
    void feed(std::string_view bytes);

    // The end of the file. A last line without its line end is what a full disk or a stopped
    // search leaves: its hit is handed on if all five numbers are whole, and the returned warning
    // says what became of it. Throws NotResults for an empty file or a last line that fits no
    // line of a results file.
    std::optional<std::string> finish();

    std::uint64_t hitCount() const { return hitCount_; }

private:
    void takeLine(std::string_view line);
    void checkHeading(std::string_view line) const;
    void checkLoneTab(std::string_view line) const;
    std::optional<std::string> takeUnendedLine(std::string_view line);
    [[noreturn]] void failHitLine(std::string_view line, const LineVerdict& verdict) const;

    HitSink& sink_;
    std::string pending_;           // the bytes of a line whose line end has not come yet
    std::uint64_t lineNumber_ = 0;  // of the last line taken
    std::uint64_t hitCount_ = 0;
};

}  // namespace families
