// The program as a package installs it, run once in a pseudo-terminal: it starts, shows the
// banner and its first question, and gives the terminal back when stopped. The path comes from
// SPURSEARCH_PROGRAM, set by the package check.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {
const char* installedProgram() {
    const char* path = std::getenv("SPURSEARCH_PROGRAM");
    return path != nullptr ? path : "";
}
}  // namespace

#define SPURSEARCH_BINARY installedProgram()
#include "e2e/spursearch_session.h"

namespace e2e {
namespace {

TEST(InstalledProgram, StartsAtItsFirstQuestionAndGivesTheTerminalBack) {
    ASSERT_STRNE(installedProgram(), "") << "SPURSEARCH_PROGRAM names no program";
    ScratchFolder folder;
    Launch launch = spursearchLaunch(folder);
    launch.screenBefore = "before\r\n";
    PtySession session(launch);
    ASSERT_TRUE(session.waitForRow(firstPromptRow, promptTexts[0] + "?"));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(session.rowText(2 + i), bannerRows[i]);
    EXPECT_EQ(session.cell(firstPromptRow, 1).shownBackground(), red);

    session.type(keys::breakKey);
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + SIGQUIT));
    EXPECT_FALSE(session.alternateScreen());
    EXPECT_TRUE(session.cursorVisible());
    EXPECT_EQ(session.rowText(1), "before");
}

}  // namespace
}  // namespace e2e
