// The program's one results file: a disk file that holds every piece the moment it is written,
// or one of the devices a name can begin with (keyboard, screen, null device, printers, serial
// ports). Every request that fails ends the run through core::fail with its error number.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/fatal_error.h"
#include "results/seam/results_media.h"
#include "results/seam/results_screen.h"

namespace results {

inline constexpr std::size_t maxResultsNameLength = 255;
inline constexpr std::size_t printerWidth = 80;

class ResultsFile {
public:
    // `screen` is what "SCRN:" writes to; `media` reaches the disk files and the devices the
    // names stand for. Both outlive the results file.
    ResultsFile(ResultsScreen& screen, ResultsMedia& media);

    // Opens the device the name begins with, or creates the disk file under the name as typed
    // (at most its first 255 characters), replacing an existing file by an empty one.
    void openResults(std::string_view name, core::Site site);

    // Appends the bytes of the text in one request (a device: as the device takes text). The
    // results file's lines are written through it by results_lines.h.
    void writeText(std::string_view text, core::Site site);

    // Ends the line: CR LF on a disk file, as the device ends a line otherwise.
    void endLine(core::Site site);

    // Closes the results file if it is open; sends nothing. Closed afterwards in any case.
    void closeResults(core::Site site);

    bool isOpen() const { return !std::holds_alternative<std::monostate>(target_); }

    // The close at the end of a failed run, whose own failure is not reported.
    void closeQuietly() noexcept { target_ = std::monostate{}; }

    // What a request of the results file that ended the run concerned, as the explanation after
    // the report names it: a file by its name in quotation marks, a device by its name and what
    // it is on this system; empty when the run did not end in one of its requests.
    std::string_view failedTarget() const {
        return requestFailed_ ? std::string_view(targetName_) : std::string_view();
    }

private:
    struct DiskTarget {
        std::unique_ptr<MediaChannel> file;
    };
    struct KeyboardTarget {};
    struct ScreenTarget {};
    struct NullTarget {};
    struct PrinterTarget {
        std::size_t index;  // 0 to 2, printers 1 to 3
        std::unique_ptr<MediaChannel> port;
    };
    struct SerialTarget {
        std::unique_ptr<MediaChannel> port;
        bool lineFeed;
    };
    using Target = std::variant<std::monostate, DiskTarget, KeyboardTarget, ScreenTarget,
                                NullTarget, PrinterTarget, SerialTarget>;

    [[noreturn]] void failRequest(core::ErrorNumber errorNumber, core::Site site);
    void openNamed(std::string_view name, core::Site site);
    void openPrinter(std::size_t index, core::Site site);
    void openSerialPort(std::size_t index, std::string_view settingsText, core::Site site);
    void createDiskFile(std::string_view name, core::Site site);

    // Whether the request was done. One that a stop or continue cut short while it waited is
    // acted on here, the screen giving the terminal back, stopping and taking it again, and is
    // to be made again; a failure ends the run with its error number, or with `anyFailure`.
    bool check(const MediaOutcome& outcome, core::Site site,
               std::optional<core::ErrorNumber> anyFailure = std::nullopt);
    // One write request for all of `bytes`, made again for the bytes not taken after a stop.
    void send(MediaChannel& channel, std::string_view bytes, core::Site site);

    void printPiece(PrinterTarget& printer, std::string_view text, core::Site site);
    void printLineEnd(PrinterTarget& printer, core::Site site);
    void printCharacter(PrinterTarget& printer, char character, core::Site site);

    ResultsScreen& screen_;
    ResultsMedia& media_;
    Target target_;
    // Where each printer's head stands; kept while the results file is closed and reopened.
    std::array<std::size_t, printerCount> printerColumns_{};
    // The target named at the latest open, kept when it closes (made at the open, so that a
    // failure has nothing to make), and whether a request of the results file ended the run.
    std::string targetName_;
    bool requestFailed_ = false;
};

}  // namespace results
