/*
 * Checks properties of the number and text item parsers on one arbitrary input. The bytes become a
 * single string, which goes through the number checks and then the text item checks. Most checks
 * parse a variant of the text, with blanks, a sign or a tail added, and require the result to
 * agree with that of the text itself. The rounding check instead works out from the exponent and
 * significand which outcome is due.
 */
#include <cmath>
#include <string>
#include <string_view>

#include "core/fatal_error.h"
#include "core/request_sites.h"
#include "core/single.h"
#include "fuzz/properties.h"
#include "number_text/number_syntax.h"

namespace fuzzing {

namespace {

using core::Extended;
using number_text::ParsedNumber;
using number_text::parseNumberText;

// Texts that would continue a number if no blank stood before them: digits, a point, exponents,
// a radix form, a sign.
constexpr std::string_view continuations[] = {"5",  "0",    ".5", "e5", "E+7", "d-3",
                                              "D9", "&H1F", "-",  "+1", ",1",  "1E39"};

// The same value, bit for bit, the sign of a zero included.
bool sameValue(Extended a, Extended b) { return a == b; }

// The flags must match too: an invalid text reads as +0, so its value alone would not tell it from
// a zero.
bool sameNumber(const ParsedNumber& a, const ParsedNumber& b) {
    return a.valid == b.valid && sameValue(a.value, b.value);
}

// Whether a value is a whole number from -32768 to 32767: below 2^15 in magnitude with no bits
// below the units, or -2^15 itself.
bool isSixteenBitInteger(Extended value) {
    if (value.isZero()) return true;
    const Extended magnitude = value.magnitude();
    // The range is lopsided: 32768 has exponent 15, which the test below refuses, so its negative
    // is let through here.
    if (magnitude == Extended::fromInteger(32768)) return value.negative();
    const int exponent = magnitude.exponent();
    // The shift drops the integer bits and leaves the fraction. 5 is binary 1.01 x 2^2, so a shift
    // by 3 leaves 0, while 5.5 leaves a bit set. The exponent tests come first and keep the shift
    // between 1 and 15.
    return exponent >= 0 && exponent < 15 && magnitude.significand() << (exponent + 1) == 0;
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

void checkNumber(const std::string& text) {
    const ParsedNumber number = parseNumberText(text);
    if (!number.valid) {
        require(sameValue(number.value, Extended::zero(false)), "an invalid text is not +0");
    }

    // An invalid text must stay invalid as well. "1 E+7" must still read as 1.
    for (const std::string_view tail : continuations) {
        require(sameNumber(parseNumberText(text + ' ' + std::string(tail)), number),
                "a blank and more text after a number change it");
    }
    require(sameNumber(parseNumberText(text + ' ' + text), number),
            "a blank and the text again after a number change it");

    if (!text.empty() && (isDecimalDigit(text[0]) || text[0] == '.')) {
        const ParsedNumber negated = parseNumberText('-' + text);
        require(negated.valid == number.valid, "a minus sign changes whether a text is valid");
        // Skipped for an invalid text, which reads as +0 with or without the minus sign.
        if (number.valid) require(sameValue(negated.value, -number.value), "-x is not minus x");
        require(sameNumber(parseNumberText('+' + text), number), "+x is not x");
    }
    if (number.valid && !text.empty() && text[0] == '&') {
        require(isSixteenBitInteger(number.value), "a radix number outside the 16-bit integers");
    }

    const Extended item = number_text::takeNumberItem(text);
    require(sameValue(number_text::takeNumberItem("  " + text), item),
            "leading blanks change a number");

    // 2^128 - 2^103 is the first magnitude that rounds beyond the largest Single.
    const Extended tooLarge = Extended::fromParts(false, (1u << 25) - 1, 103);
    // The sign is left out, so both ends of the range are covered. tooLarge is 25 one bits times
    // 2^103, so its top bit is at 24 + 103 = 127, and at that exponent comparing significands
    // compares magnitudes.
    const bool beyond = item.exponent() > 127 ||
                        (item.exponent() == 127 && item.significand() >= tooLarge.significand());
    // Returning and throwing are both checked against beyond, so a wrong refusal fails as a wrong
    // acceptance does.
    try {
        const core::Single stored = number_text::roundEnteredNumber(item, core::Site::rfLowerStore);
        require(!beyond, "a number beyond the Single range was taken");
        require(std::isfinite(stored), "an entered number stored as infinity");
    } catch (const core::FatalError& failure) {
        require(failure.errorNumber == core::ErrorNumber::overflow &&
                    failure.site == core::Site::rfLowerStore,
                "an entered number refused with another error or site than 6 at its own");
        require(beyond, "a number within the Single range was refused");
    }
}

void checkTextItem(const std::string& line) {
    const std::string item = number_text::takeTextItem(line);
    require(item.size() <= line.size() && line.find(item) != std::string::npos,
            "the text item is not a part of the line");
    require(number_text::takeTextItem(' ' + line) == item, "a leading blank changes the text item");

    // An empty or all-blank line gives npos and counts as unquoted.
    const std::size_t first = line.find_first_not_of(' ');
    const bool quoted = first != std::string::npos && line[first] == '"';
    if (quoted) {
        require(item.find('"') == std::string::npos, "a quoted item holds a quotation mark");
    } else {
        require(item.find(',') == std::string::npos, "an unquoted item holds a comma");
        require(item.empty() || item[0] != ' ', "an unquoted item starts with a blank");
    }
    // What follows the item's end is ignored: a closing quotation mark, or a comma.
    const char end = quoted ? '"' : ',';
    // If the line has no end mark of its own, the added one ends the item: ab becomes ab,ab and
    // must still give ab.
    require(number_text::takeTextItem(line + end + line) == item,
            "text after the end of the item changes it");
}

}  // namespace

void checkNumberText(const std::uint8_t* data, std::size_t size) {
    // Built from pointer and length, so NUL bytes stay in the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkNumber(text);
    checkTextItem(text);
}

}  // namespace fuzzing
