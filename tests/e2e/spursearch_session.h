// spursearch itself in the pseudo-terminal harness: started in a fresh folder of its own, with
// helpers to answer its prompts, to run a search to its end and to read the results file it
// leaves; and any program run to its end as from a shell, its output and errors collected.
#pragma once

#include <termios.h>
#include <vterm.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/pty_harness.h"

namespace e2e {

inline const std::string bannerRows[] = {
    "*********************************************",
    "*                                           *",
    "*  SPURIOUS SEARCH ROUTINE (UP-CONVERSION)  *",
    "*  KORVALIN ZAM RESARCH & DEVELOPMENT DIV.  *",
    "*                    BY                     *",
    "*     Luvan Kestrun       Silvor Gaventri   *",
    "*                                           *",
    "*********************************************",
};

inline const std::string promptTexts[] = {
    "RF lower frequency (MHz) ",   "RF upper frequency (MHz) ",   "LO lower frequency (MHz) ",
    "LO upper frequency (MHz) ",   "IF lower frequency (MHz) ",   "IF upper frequency (MHz) ",
    "Max number of LO harmonics ", "Max number of IF harmonics ", "Frequency step value (MHz) ",
    "File to save results ",
};

inline constexpr int firstPromptRow = 11;

// The listing's own rows.
inline const std::string headingRow = std::string(8, ' ') + "M(IF)   N(LO)   IF      LO      RF";
inline const std::string endOfSearchRow =
    std::string(8, ' ') + "END OF SEARCH   press (R) to retry or (E) to exit";
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb red{170, 0, 0};

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "spursearch-e2e-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::filesystem::path path_;
};

// A program run to its end, as from a shell, its output and its errors collected.
struct ProgramRun {
    ExitStatus status;
    std::string output;
    std::string errors;
};

inline ProgramRun runCollected(Launch launch,
                               std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    launch.output = Stream::pipe;
    launch.errors = Stream::pipe;
    PtySession session(launch);
    const auto status = session.waitForExit(timeout);
    return {status.value_or(ExitStatus::ofSignal(0)), session.standardOutput(),
            session.standardError()};
}

inline Launch spursearchLaunch(const ScratchFolder& folder, int rows = 25, int columns = 80) {
    Launch launch;
    launch.program = SPURSEARCH_BINARY;
    launch.rows = rows;
    launch.columns = columns;
    launch.workingDirectory = folder.path().string();
    return launch;
}

// The text of the screen that the first `length` bytes of a transcript showed: what the program
// showed on its own screen before it gave the terminal back.
inline std::string screenTextOf(std::string_view transcript, int rows = 25, int columns = 80) {
    VTerm* vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    vterm_input_write(vt, transcript.data(), transcript.size());
    std::string text;
    for (int row = 0; row < rows; ++row) {
        char line[4 * 80];
        const std::size_t length =
            vterm_screen_get_text(screen, line, sizeof line, VTermRect{row, row + 1, 0, columns});
        std::string_view shown(line, length);
        text += shown.substr(0, shown.find_last_not_of(' ') + 1);
        text += '\n';
    }
    vterm_free(vt);
    return text;
}

inline bool cooked(const termios& modes) {
    return (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO) && (modes.c_iflag & ICRNL) != 0;
}

// The screen and the modes as the user's shell had them: normal screen, cursor shown, cooked.
inline testing::AssertionResult terminalGivenBack(const PtySession& session) {
    if (session.alternateScreen()) return testing::AssertionFailure() << "on the alternate screen";
    if (!session.cursorVisible()) return testing::AssertionFailure() << "cursor hidden";
    termios modes{};
    if (!session.terminalModes(modes)) return testing::AssertionFailure() << "no terminal";
    if (!cooked(modes)) return testing::AssertionFailure() << "modes still raw";
    return testing::AssertionSuccess();
}

// The terminal as the program holds it: alternate screen, cursor hidden, raw key input.
inline bool terminalTaken(const PtySession& session) {
    termios modes{};
    return session.alternateScreen() && !session.cursorVisible() && session.terminalModes(modes) &&
           (modes.c_lflag & ICANON) == 0;
}

// The terminal takes keys one by one, unechoed, as the program reads them.
inline testing::AssertionResult keysRaw(PtySession& session) {
    return session.waitUntil(
        [&] {
            termios modes{};
            return session.terminalModes(modes) && (modes.c_lflag & (ICANON | ECHO)) == 0;
        },
        "for the terminal's raw modes");
}

// Waits for a prompt on its row, then types the answer and Enter. A console under wine sets the
// terminal's modes a moment after the program has drawn its first screen, so the keys wait for
// them too.
inline testing::AssertionResult answer(PtySession& session, int row, std::string_view prompt,
                                       std::string_view typed) {
    std::string shown(prompt);
    shown += "?";
    if (auto waited = session.waitForRow(row, shown); !waited) return waited;
    if (auto raw = keysRaw(session); !raw) return raw;
    session.type(typed);
    session.type(keys::enter);
    return session.waitUntil([&] { return session.cursor().row != row; }, "the answer taken");
}

// Answers the prompts in order, from the first, on a search that starts on a fresh banner
// screen; fewer than ten answers leave the rest unasked.
inline testing::AssertionResult answerAll(PtySession& session,
                                          const std::vector<std::string>& answers) {
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (auto answered =
                answer(session, firstPromptRow + static_cast<int>(i), promptTexts[i], answers[i]);
            !answered) {
            return answered << " (prompt " << i + 1 << ")";
        }
    }
    return testing::AssertionSuccess();
}

// Empty when the files agree; otherwise the first line where they part.
inline std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream expectedLines(expected);
    std::istringstream actualLines(actual);
    std::string wanted;
    std::string got;
    for (int line = 1;; ++line) {
        const bool moreWanted = static_cast<bool>(std::getline(expectedLines, wanted));
        const bool moreGot = static_cast<bool>(std::getline(actualLines, got));
        if (!moreWanted && !moreGot) return {};
        if (moreWanted != moreGot || wanted != got) {
            return "line " + std::to_string(line) + ": \"" + (moreGot ? got : "(none)") +
                   "\" instead of \"" + (moreWanted ? wanted : "(none)") + "\"";
        }
    }
}

// How a search that spursearch ran to its end ended: the results file it left (nothing when it
// made none), the exit status, every byte it sent to the terminal, and its screen at the
// end-of-search line (empty when it ended before).
struct SearchEnd {
    std::optional<std::string> file;
    ExitStatus status;
    std::string transcript;
    std::string screenAtEnd;
};

// Answers the prompts in order until all are answered or the program ends (an answer too large
// for a Single ends it at once).
inline testing::AssertionResult answerUntilItEnds(PtySession& session,
                                                  const std::vector<std::string>& answers) {
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const int row = firstPromptRow + static_cast<int>(i);
        const std::string asked = promptTexts[i] + "?";
        const auto askedOrEnded = [&] {
            return session.exitStatus().has_value() || session.rowText(row) == asked;
        };
        if (auto waited = session.waitUntil(askedOrEnded, asked); !waited) return waited;
        if (session.exitStatus()) break;
        if (auto answered = answer(session, row, promptTexts[i], answers[i]); !answered) {
            return answered;
        }
    }
    return testing::AssertionSuccess();
}

// Runs one search in a folder of its own: the ten answers, a key at every page's pause, and E at
// the end-of-search line; a run that ends on its own (an error report) is let end.
inline SearchEnd searchToItsEnd(Launch launch, const std::vector<std::string>& answers) {
    // Words of the pause prompt and of the end-of-search line, as they reach the terminal (the
    // renderer may turn a run of blanks into a cursor movement).
    const std::string pauseText = "continue";
    const std::string endText = "retry";
    const ScratchFolder folder;
    launch.workingDirectory = folder.path().string();
    PtySession session(launch);
    EXPECT_TRUE(answerUntilItEnds(session, answers));
    std::string screenAtEnd;
    std::size_t seen = 0;
    for (;;) {
        std::size_t pause = std::string::npos;
        bool ended = false;
        const auto pausedOrEnded = [&] {
            pause = session.transcript().find(pauseText, seen);
            ended = session.transcript().find(endText, seen) != std::string::npos;
            return pause != std::string::npos || ended || session.exitStatus().has_value();
        };
        if (!session.waitUntil(pausedOrEnded, "a page's pause or the end of the search")) {
            ADD_FAILURE() << launch.program << ": the search did not end";
            return {std::nullopt, ExitStatus::ofSignal(0), session.transcript(), {}};
        }
        if (pause == std::string::npos) {
            if (ended) {
                screenAtEnd = session.screenText();
                session.type("E");
            }
            break;
        }
        seen = pause + pauseText.size();
        session.type(" ");
    }
    const auto status = session.waitForExit();
    EXPECT_TRUE(status.has_value()) << launch.program << " still runs";
    std::optional<std::string> file;
    if (std::filesystem::exists(folder.path() / answers.back())) file = folder.read(answers.back());
    return {file, status.value_or(ExitStatus{}), session.transcript(), screenAtEnd};
}

// The ten answers of the search with one hit (N = 1, M = 0, IF 100, LO 900, RF = 900), whose
// results file is `name`.
inline std::vector<std::string> oneHitSearch(std::string name) {
    return {"899", "901", "900", "900", "100", "100", "2", "1", "1", std::move(name)};
}

inline const std::string firstPrompt = promptTexts[0] + "?";

// Started, the first answer half typed: "12" on the first prompt's row.
inline testing::AssertionResult startTyping(PtySession& session) {
    if (auto shown = session.waitForRow(firstPromptRow, firstPrompt); !shown) return shown;
    session.type("12");
    return session.waitForRow(firstPromptRow, firstPrompt + " 12");
}

}  // namespace e2e
