/*
 * Pins which texts parseSerialSettings turns into settings and which it refuses. Accepted texts
 * are compared as whole SerialSettings values, so a field the text leaves out has to keep its
 * default. Refused texts must yield an empty optional.
 */
#include "results/serial_settings.h"

#include <gtest/gtest.h>

namespace results {
namespace {

// Starts from the defaults and lets the lambda change them in place, so a row lists only what its
// text alters. The plain function pointer takes only lambdas without captures.
SerialSettings with(void (*change)(SerialSettings&)) {
    SerialSettings settings;
    change(settings);
    return settings;
}

TEST(SerialSettingsText, AcceptedTextsAndWhatTheyAskFor) {
    // An empty field keeps its default: ",M,,2" sets parity and stop bits and leaves speed and
    // data bits alone. Options may follow fewer than four positional fields, lower case is
    // accepted, and a repeated option changes nothing.
    const struct {
        const char* text;
        SerialSettings expected;
    } cases[] = {
        {"", SerialSettings{}},
        {",,,", SerialSettings{}},
        {"300,E,7,1", SerialSettings{}},
        {"9600,N,8,1", with([](SerialSettings& s) {
             s.speed = 9600;
             s.parity = Parity::none;
             s.dataBits = 8;
         })},
        {"9600", with([](SerialSettings& s) { s.speed = 9600; })},
        {"115200,o,5,2", with([](SerialSettings& s) {
             s.speed = 115200;
             s.parity = Parity::odd;
             s.dataBits = 5;
             s.stopBits = 2;
         })},
        {",S", with([](SerialSettings& s) { s.parity = Parity::space; })},
        {",M,,2", with([](SerialSettings& s) {
             s.parity = Parity::mark;
             s.stopBits = 2;
         })},
        {"LF", with([](SerialSettings& s) { s.lineFeed = true; })},
        {"1200,LF", with([](SerialSettings& s) {
             s.speed = 1200;
             s.lineFeed = true;
         })},
        {"2400,N,8,1,RS,CS,DS,CD,LF,PE", with([](SerialSettings& s) {
             s.speed = 2400;
             s.parity = Parity::none;
             s.dataBits = 8;
             s.suppressRts = true;
             s.ctsHandshake = true;
             s.requireDsr = true;
             s.requireCarrier = true;
             s.lineFeed = true;
             s.parityCheck = true;
         })},
        {"cs,lf,lf", with([](SerialSettings& s) {
             s.ctsHandshake = true;
             s.lineFeed = true;
         })},
    };
    for (const auto& c : cases) {
        const auto settings = parseSerialSettings(c.text);
        // Stops the test on a refused text, because the next line dereferences the optional.
        ASSERT_TRUE(settings.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*settings, c.expected) << '"' << c.text << '"';
    }
}

TEST(SerialSettingsText, RefusedTexts) {
    // Empty fields pass only in the four positional places: ",,," is accepted above, but the comma
    // ending "9600,N,8,1," opens an empty fifth field. 4294967296 is 2^32, which would wrap to 0
    // in 32 bits.
    const char* const cases[] = {
        "9601",  // no such speed
        "0",
        "4294967296",
        "1234567",  // out of range, and too many digits
        "96OO",
        " 9600",
        "9600 ",  // not digits, blanks
        "9600,X",
        "9600,NN",
        "9600,N,4",
        "9600,N,9",
        "9600,N,8,0",
        "9600,N,8,3",
        "9600,N,8,1,",
        "9600,N,8,1,2",  // a fifth positional field
        "9600,N,8,1,XX",
        "9600,N,8,1,LFX",
        "LF,9600",  // positional after an option
        "LF,",
        "9600;N",
        "-300",
        "+300",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(parseSerialSettings(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace results
