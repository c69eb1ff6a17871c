#include "core/ascii.h"

#include <gtest/gtest.h>

#include <cctype>

namespace core {
namespace {

// Every byte against the C library's rules in the "C" locale, which is plain ASCII.
TEST(Ascii, EveryByteAsTheCLocaleSeesIt) {
    for (int byte = 0; byte < 256; ++byte) {
        const auto c = static_cast<char>(byte);
        EXPECT_EQ(isPrintable(static_cast<unsigned char>(byte)), std::isprint(byte) != 0) << byte;
        EXPECT_EQ(static_cast<unsigned char>(upperCase(c)), std::toupper(byte)) << byte;
    }
    EXPECT_EQ(upperCased("res.txt \xe4;com1:9600,n"), "RES.TXT \xe4;COM1:9600,N");
}

}  // namespace
}  // namespace core
