// The characters of a screen row, for tests that read the screen model.
#pragma once

#include <string>

#include "console/screen_model.h"

namespace testing_support {

// All 80 cells of the row.
inline std::string rowText(const console::ScreenModel& screen, int row) {
    std::string text;
    for (int column = 1; column <= console::screenColumns; ++column) {
        text += static_cast<char>(screen.cell(row, column).code);
    }
    return text;
}

// The row without its trailing blanks.
inline std::string trimmedRowText(const console::ScreenModel& screen, int row) {
    const std::string text = rowText(screen, row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace testing_support
