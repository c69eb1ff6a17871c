// JSON text of any bytes and numbers of decimal texts: each case's JSON as written, valid
// whatever the bytes were.
#include "families/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace families {
namespace {

// Runs tables of inputs through jsonText and jsonNumber and compares the exact output, since
// several spellings of one JSON value would be equally valid. Strings come back with their
// quotation marks, numbers without.
TEST(JsonText, EscapesWhatJsonMustAndReplacesBytesOfNoCharacter) {
    using namespace std::string_literals;
    // Malformed UTF-8 gives one U+FFFD per bad byte, not one per sequence: the three bytes of a
    // surrogate give three. A good byte after a broken start survives, so \xe2 followed by x gives
    // one replacement and the x.
    const struct {
        const char* name;
        // Held as std::string for the NUL case: "a\0b"s has three bytes, where a plain C string
        // would end after the a.
        std::string text;
        std::string json;
    } cases[] = {
        {"plain", "res.txt", R"("res.txt")"},
        {"a quotation mark and a backslash", R"(a"b\c)", R"("a\"b\\c")"},
        {"a slash and a less-than, so that no </script> ends a page's data", "</script>",
         R"("\u003c\/script>")"},
        {"nor <!-- bends it", "<!--<script>", R"("\u003c!--\u003cscript>")"},
        {"a C1 control, which is UTF-8 of two bytes", "a\xc2\x85z", R"("a\u0085z")"},
        {"line feed, tab, carriage return", "a\nb\tc\rd", R"("a\nb\tc\rd")"},
        {"other control bytes and DEL", "\x01\x1f\x7f"s, R"("\u0001\u001f\u007f")"},
        {"a NUL", "a\0b"s, R"("a\u0000b")"},
        {"UTF-8 kept", "\xc2\xb7 \xe2\x88\x92 \xf0\x9f\x93\xa1",
         "\"\xc2\xb7 \xe2\x88\x92 \xf0\x9f\x93\xa1\""},
        {"a stray continuation byte", "a\x80z", R"("a\ufffdz")"},
        {"a byte that starts no character", "\xff\xfe", R"("\ufffd\ufffd")"},
        {"an overlong form", "\xc0\xaf", R"("\ufffd\ufffd")"},
        {"an overlong three-byte form", "\xe0\x80\xaf", R"("\ufffd\ufffd\ufffd")"},
        {"a surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
        {"cut short at the end", "ab\xe2\x88", R"("ab\ufffd\ufffd")"},
        {"cut short by an ASCII byte", "\xe2x", R"("\ufffdx")"},
        {"the largest character", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonText(c.text), c.json) << c.name;
}

// The text is rewritten without going through a double, as the untouched exponents show: 1e+16 and
// -1.5E-3 keep their spelling. What changes is what JSON forbids: a leading plus, surplus leading
// zeros, and a point without digits on both sides.
TEST(JsonNumber, WritesADecimalTextInJsonsGrammar) {
    const struct {
        const char* decimal;
        const char* json;
    } cases[] = {
        {"0", "0"},         {"1000.1", "1000.1"},
        {"-2", "-2"},       {".6000000238418579", "0.6000000238418579"},
        {"-.5", "-0.5"},    {"5.", "5"},
        {"+5", "5"},        {"007", "7"},
        {"1e+16", "1e+16"}, {"-1.5E-3", "-1.5E-3"},
        {".5e3", "0.5e3"},  {"00.25", "0.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonNumber(c.decimal), c.json) << c.decimal;
}

}  // namespace
}  // namespace families
