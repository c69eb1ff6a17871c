// The screen the results file writes to when its name is "SCRN:", in the results output's own
// terms; the console implements it. A request of the results file that a stop cut short hands the
// terminal's turn to it too.
#pragma once

#include <string_view>

namespace results {

class ResultsScreen {
public:
    virtual ~ResultsScreen() = default;
    // The text at the cursor, as the listing's own text goes.
    virtual void printText(std::string_view text) = 0;
    virtual void newLine() = 0;
    // Takes in what happened to the terminal while a request waited (a stop, a continue).
    virtual void followTerminal() = 0;
};

}  // namespace results
