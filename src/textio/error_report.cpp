#include "textio/error_report.h"

#include <array>

#include "textio/console.h"
#include "textio/number_text.h"
#include "textio/request_sites.h"
#include "textio/results_file.h"

namespace textio {

namespace {

// Indexed by the operating-system error code: 2 file not found, 3 path not found, 4 too many
// open files, 5 access denied, 8 insufficient memory, 15 invalid drive, 16 removing the current
// directory, 17 not the same device, 18 no more files; the rest are 51.
constexpr std::array<std::uint16_t, 19> osErrorNumbers = {
    51, 51, 53, 76, 67, 75, 51, 51, 7, 51, 51, 51, 51, 51, 51, 53, 75, 74, 53,
};

// Indexed by the device-failure code: 0 write-protected, 1 unknown unit, 2 drive not ready,
// 4 data error, 6 seek error, 7 unknown media, 8 sector not found, 9 out of paper, 10 write
// fault, 11 read fault, 12 general failure; 3, 5 and 13 to 15 are 51.
constexpr std::array<std::uint16_t, 16> criticalErrorNumbers = {
    70, 57, 71, 51, 72, 51, 72, 72, 72, 27, 72, 72, 57, 51, 51, 51,
};

struct Explanation {
    std::uint16_t errorNumber;
    std::string_view text;
};

constexpr Explanation explanations[] = {
    {5, "the screen cannot be shown"},
    {6, "overflow: value too large"},
    {7, "out of memory"},
    {11, "division by zero"},
    {14, "out of room for text"},
    {24, "printer not responding"},
    {27, "printer out of paper"},
    {51, "unexpected system error"},
    {53, "file not found"},
    {54, "results file not open for writing"},
    {55, "results file already open"},
    {57, "device I/O error"},
    {61, "disk full"},
    {64, "bad file name or port settings"},
    {67, "too many open files"},
    {68, "serial port not found"},
    {70, "disk write-protected"},
    {71, "device not ready"},
    {72, "disk or device fault"},
    {74, "not the same device"},
    {75, "access denied"},
    {76, "path not found"},
};

}  // namespace

std::uint16_t osErrorNumber(std::uint8_t osCode) {
    return osCode < osErrorNumbers.size() ? osErrorNumbers[osCode] : 51;
}

std::uint16_t criticalErrorNumber(std::uint8_t deviceFailureCode) {
    return criticalErrorNumbers[deviceFailureCode & 15];
}

std::uint16_t errorNumberOf(const platform::SystemFailure& failure) {
    return failure.kind == platform::SystemFailure::Kind::deviceFailure
               ? criticalErrorNumber(failure.code)
               : osErrorNumber(failure.code);
}

std::string reportText(const FatalError& failure) {
    std::string text = "Error";
    text += formatNumber(std::uint32_t{failure.errorNumber}).view();
    text += " at pgm-ctr:";
    text += formatNumber(siteNumber(failure.site)).view();
    return text;
}

std::string_view errorExplanation(std::uint16_t errorNumber) {
    for (const Explanation& entry : explanations) {
        if (entry.errorNumber == errorNumber) return entry.text;
    }
    return "unknown error";
}

void fatalError(Console& console, ResultsFile& results, const FatalError& failure) {
    console.newLine();
    console.printReport(reportText(failure));
    results.closeQuietly();
}

}  // namespace textio
