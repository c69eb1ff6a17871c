// The fixed number of every request site that can fail. The error report names the site by this
// number, so the numbers never change between runs or releases and no two sites share one.
#pragma once

#include <cstdint>

namespace core {

enum class Site : std::uint16_t {
    displayMode = 100,

    // The nine entered numbers, stored in the order they are asked.
    rfLowerStore = 110,
    rfUpperStore = 111,
    loLowerStore = 112,
    loUpperStore = 113,
    ifLowerStore = 114,
    ifUpperStore = 115,
    maxLoHarmonicsStore = 116,
    maxIfHarmonicsStore = 117,
    frequencyStepStore = 118,
    resultsFileNameStore = 119,  // keeping the typed name (ErrorNumber::outOfRoom)

    resultsCreate = 200,

    // File line 1 of the listing: five separators, five headings, the line end.
    headingSeparator1 = 210,
    headingMIf = 211,
    headingSeparator2 = 212,
    headingNLo = 213,
    headingSeparator3 = 214,
    headingIf = 215,
    headingSeparator4 = 216,
    headingLo = 217,
    headingSeparator5 = 218,
    headingRf = 219,
    headingLineEnd = 220,
    // File line 2: the lone separator and its line end.
    blankLineSeparator = 221,
    blankLineEnd = 222,

    // One hit: the file pieces in the order written, then the screen numbers.
    hitSeparator1 = 230,
    hitIfHarmonic = 231,
    hitSeparator2 = 232,
    hitLoHarmonic = 233,
    hitSeparator3 = 234,
    hitIfFrequency = 235,
    hitSeparator4 = 236,
    hitLoFrequency = 237,
    hitSeparator5 = 238,
    hitRfFrequency = 239,
    hitLineEnd = 240,
    hitScreenIfHarmonic = 241,
    hitScreenLoHarmonic = 242,
    hitScreenIfFrequency = 243,
    hitScreenLoFrequency = 244,
    hitScreenRfFrequency = 245,
    // A run of whole lines of the results file handed over in one request, where the file is
    // written without a screen (spursweep).
    wholeLinesWrite = 250,

    // The stores of the sweep that can leave the Single range.
    rfFrequencyStore = 300,
    ifFrequencyStep = 301,
    loFrequencyStep = 302,

    resultsClose = 400,

    // A failure no request site owns, caught where the run began: memory exhausted
    // (ErrorNumber::outOfMemory) or any other exception (ErrorNumber::unexpectedSystemError).
    entryPoint = 500,
};

constexpr std::uint32_t siteNumber(Site site) { return static_cast<std::uint32_t>(site); }

}  // namespace core
