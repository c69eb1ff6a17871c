// A terminal for unit tests: it records what the console writes and hands out scripted input.
#pragma once

#include <vterm.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "console/seam/terminal_io.h"
#include "core/termination.h"

namespace testing_support {

// Thrown when the code under test waits for a key that the script does not have: the test
// fails instead of hanging.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("waited for a key the script does not have") {}
};

class FakeTerminal : public console::TerminalIo {
public:
    explicit FakeTerminal(console::TerminalSize size = {25, 80}) : size_(size) {}

    // Each chunk arrives as one read; an empty chunk is a read that times out.
    void type(std::string chunk) { input_.push_back(std::move(chunk)); }

    void write(std::string_view bytes) override {
        output += bytes;
        ++writes;
    }

    std::size_t read(char* buffer, std::size_t capacity, int timeoutMs) override {
        if (input_.empty()) {
            if (timeoutMs < 0) throw ScriptExhausted();
            return 0;
        }
        std::string& chunk = input_.front();
        const std::size_t count = std::min(capacity, chunk.size());
        chunk.copy(buffer, count);
        chunk.erase(0, count);
        if (chunk.empty()) input_.pop_front();
        return count;
    }

    console::TerminalSize size() override { return size_; }
    bool takeResize() override { return std::exchange(resized, false); }
    bool trueColour() const override { return true; }

    void giveBack(std::string_view closingBytes) noexcept override {
        if (givenBack) return;
        output += closingBytes;
        givenBack = true;
    }
    void takeBack() override { givenBack = false; }
    // A termination asked for: checkTermination ends the run as the platform would.
    bool terminationAsked = false;
    void checkTermination() override {
        if (terminationAsked) throw core::TerminationRequested{143};
    }

    JobControl takeJobControl() override { return std::exchange(jobControl, JobControl::none); }
    void stopUntilContinued() override {
        ++stops;
        takeBack();
    }

    std::string output;
    int writes = 0;
    bool resized = false;
    bool givenBack = false;
    JobControl jobControl = JobControl::none;
    int stops = 0;

private:
    console::TerminalSize size_;
    std::deque<std::string> input_;
};

// A libvterm screen fed with everything the console wrote: what a person would see.
class VtermScreen {
public:
    VtermScreen(int rows, int columns) : vt_(vterm_new(rows, columns)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
    }
    ~VtermScreen() { vterm_free(vt_); }
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    VTermScreenCell cell(int row, int column) const {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
        return cell;
    }

    // The first code point of the cell (blank for an empty cell).
    std::uint32_t character(int row, int column) const {
        const VTermScreenCell c = cell(row, column);
        return c.chars[0] == 0 ? U' ' : c.chars[0];
    }

    std::pair<int, int> cursor() const {
        VTermPos position;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
        return {position.row + 1, position.col + 1};
    }

    struct Rgb {
        int red, green, blue;
        friend bool operator==(const Rgb&, const Rgb&) = default;
    };

    Rgb foreground(int row, int column) const { return rgb(cell(row, column).fg); }
    Rgb background(int row, int column) const { return rgb(cell(row, column).bg); }

private:
    Rgb rgb(VTermColor colour) const {
        vterm_screen_convert_color_to_rgb(screen_, &colour);
        return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
    }

    VTerm* vt_;
    VTermScreen* screen_;
};

}  // namespace testing_support
