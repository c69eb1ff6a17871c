// Memory running out during a search: the report of error 7, and the terminal given back; and
// spurchart's charts of 360,000 families, in bounded memory and with a message where it is too
// little. Run on programs without the address sanitizer, which the test command names.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

// A file of 360,000 families of one hit each (10.8 MB): both charts at once take some 180 MB
// resident, about 500 bytes a family, and fit in 320 MB of address space; in 96 MB the run
// ends with the cause and status 1.
TEST(OutOfMemory, SpurchartOfVeryManyFamiliesFitsItsBoundAndSaysSoBelowIt) {
    const std::optional<std::string> program = programThatCanRunOutOfMemory();
    if (!program) {
        GTEST_SKIP() << "a sanitized build needs SPURSEARCH_UNSANITIZED_BUILD for this test";
    }
    const std::filesystem::path programs = std::filesystem::path(*program).parent_path();
    ScratchFolder folder;
    Launch sweep;
    sweep.program = (programs / "spursweep").string();
    sweep.arguments = {"-1000", "1000", "1", "1",  "1.5",     "1.5",
                       "300",   "300",  "1", "-o", "many.txt"};
    sweep.workingDirectory = folder.path().string();
    ASSERT_EQ(runCollected(sweep).status, ExitStatus::ofCode(0));
    Launch chart;
    chart.program = (programs / "spurchart").string();
    chart.arguments = {"many.txt", "--svg", "many.svg", "--html", "many.html"};
    chart.workingDirectory = folder.path().string();
    chart.limits = {{RLIMIT_AS, std::uint64_t{320} << 20}};
    const ProgramRun fits = runCollected(chart, std::chrono::seconds(300));
    EXPECT_EQ(fits.status, ExitStatus::ofCode(0)) << fits.errors;
    EXPECT_EQ(std::count(fits.output.begin(), fits.output.end(), '\n'), 360001);
    chart.limits = {{RLIMIT_AS, std::uint64_t{96} << 20}};
    const ProgramRun tooLittle = runCollected(chart, std::chrono::seconds(300));
    EXPECT_EQ(tooLittle.status, ExitStatus::ofCode(1));
    EXPECT_EQ(tooLittle.errors, "spurchart: Error 7  at pgm-ctr: 500 - out of memory\n");
}

}  // namespace
}  // namespace e2e
