// Memory running out during a search: the report of error 7, and the terminal given back. Run on
// a program without the address sanitizer, which the test command names.
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "e2e/spursearch_session.h"

namespace e2e {
namespace {

// The address sanitizer ends a process whose allocation fails instead of throwing
// std::bad_alloc, and its shadow memory does not fit an address-space limit; a sanitized build
// therefore runs this on the unsanitized program that SPURSEARCH_UNSANITIZED_BUILD names.
std::optional<std::string> programThatCanRunOutOfMemory() {
#if defined(__SANITIZE_ADDRESS__)
    const char* unsanitized = std::getenv("SPURSEARCH_UNSANITIZED_BUILD");
    if (unsanitized == nullptr || *unsanitized == '\0') return std::nullopt;
    return std::string(unsanitized);
#else
    return std::string(SPURSEARCH_BINARY);
#endif
}

TEST(OutOfMemory, TheSweepsArraysFailingIsErrorSeven) {
    const std::optional<std::string> program = programThatCanRunOutOfMemory();
    if (!program) {
        GTEST_SKIP() << "a sanitized build needs SPURSEARCH_UNSANITIZED_BUILD for this test";
    }
    ScratchFolder folder;
    Launch launch = spursearchLaunch(folder);
    launch.program = *program;
    // An IF pass of 2^24 values, whose running sums the sweep keeps in 64 MB, in an address space
    // of 64 MB, which the program itself takes part of.
    launch.limits = {{RLIMIT_AS, std::uint64_t{64} << 20}};
    PtySession session(launch);
    ASSERT_TRUE(answerAll(session, {"0", "1", "0", "0", "0", "16777215", "1", "1", "1", "m.txt"}));
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(1));
    EXPECT_TRUE(terminalGivenBack(session));
    EXPECT_NE(session.screenText().find("Error 7  at pgm-ctr: 500 - out of memory"),
              std::string::npos)
        << session.screenText();
}

}  // namespace
}  // namespace e2e
