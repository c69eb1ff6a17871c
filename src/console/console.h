// The program's screen and keyboard: the screen model, rendered to the terminal after every
// operation in one write, and the keys decoded from the terminal's bytes.
#pragma once

#include <string>
#include <string_view>

#include "console/key_decoder.h"
#include "console/screen_model.h"
#include "console/seam/terminal_io.h"
#include "console/vt_renderer.h"
#include "results/seam/results_screen.h"

namespace console {

// What pollKey returns: empty (no key waiting), one character code, or NUL and a scan code.
using KeyText = std::string;

// It is also the screen "SCRN:" writes the results file to.
class Console final : public results::ResultsScreen {
public:
    // `terminal` may be null: the console then keeps the model only, and selecting the display
    // mode fails as on a terminal that cannot show it.
    explicit Console(console::TerminalIo* terminal);

    // Mode 9 needs a terminal of at least 80x25; otherwise ErrorNumber::displayModeUnavailable at
    // Site::displayMode.
    void setDisplayMode(int mode);
    void setBackground(int colourValue);
    void hideKeyLabels();
    void clearScreen();
    void printText(std::string_view text) override;
    void newLine() override;
    KeyText pollKey();

    // The callers' wait for a key: pollKey again and again, sleeping in the terminal's wait
    // between tries rather than spinning.
    KeyText waitForKey();

    // Follows what happened to the terminal: after a resize the whole screen is painted again;
    // a stop asked for from outside gives the terminal back, stops, and takes it again with the
    // whole screen; so does a continue after a stop the program could not see. Costs two flag
    // tests otherwise.
    void followTerminal() override;

    // Ends the run when a termination has been asked for from outside (the terminal's
    // checkTermination). Cheap: one flag test.
    void checkTermination() {
        if (terminal_ != nullptr) terminal_->checkTermination();
    }

    // Line entry's cursor mark (see ScreenModel::invertCursorCell).
    void invertCursorCell();

    // Writes each character as a one-character text (which always fits the row), as the
    // prompt and the echo of line entry are written; one render for the whole run.
    void printCharacters(std::string_view text);

    // Writes the error report at the cursor in white, ignoring the line-fit rule.
    void printReport(std::string_view text);

    // Within a batch the console renders once, when the outermost batch ends, so a composite
    // step such as erasing a typed line reaches the terminal in one write.
    class Batch {
    public:
        explicit Batch(Console& console) : console_(console) { ++console_.batchDepth_; }
        ~Batch() {
            if (--console_.batchDepth_ == 0) console_.render();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Console& console_;
    };

    // Gives the terminal back as it was at start: alternate screen left, colours and scroll
    // region reset, cursor shown, its modes restored. Idempotent.
    void endProgram() noexcept;

    const ScreenModel& screen() const { return model_; }
    bool displayed() const { return displayed_; }

    // Why the display mode could not be selected, in a few words; empty while it could.
    const std::string& displayRefusal() const { return displayRefusal_; }

private:
    void render();
    // Everything again: after a resize the terminal may have dropped content or modes.
    void repaint();
    // The screen taken again from the start, after `before`, once the tty has its modes back.
    void retake(std::string before);
    // Acts on a resize or a job-control request; true when the whole screen was painted.
    bool repaintIfDisturbed();
    // Takes the bytes waiting at the terminal into the decoder, waiting at most `timeoutMs` for
    // the first; a lone ESC is told from the start of a sequence by a short further wait.
    void readKeys(int timeoutMs);

    console::TerminalIo* terminal_;
    ScreenModel model_;
    VtRenderer renderer_;
    KeyDecoder decoder_;
    bool displayed_ = false;
    int batchDepth_ = 0;
    std::string displayRefusal_;
};

}  // namespace console
