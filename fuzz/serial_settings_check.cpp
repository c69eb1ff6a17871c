/*
 * Tests the parser of serial port settings by itself and through the code that opens a results
 * file. The input is parsed as it stands and in both letter cases, and the three results must
 * agree. It is then cut to the length a device name leaves for it, parsed again and used to open a
 * port that does not exist, so that the error number shows whether both paths judge the text
 * alike.
 */
#include <string>
#include <string_view>

#include "console/console.h"
#include "core/fatal_error.h"
#include "core/request_sites.h"
#include "fuzz/properties.h"
#include "linux/system_media.h"
#include "results/results_file.h"
#include "results/serial_settings.h"

namespace fuzzing {

namespace {

using results::Parity;
using results::SerialSettings;

// Error numbers of openResults for a serial port.
constexpr std::uint16_t malformedSettings = 64;
constexpr std::uint16_t noSuchPort = 68;

// The device name and its colon come before the settings; the whole name is cut at 255.
constexpr std::string_view portName = "COM1:";
// With names cut at 255 and the 5 characters of the port name in front, 250 are left for the
// settings.
constexpr std::size_t maxSettingsLength = results::maxResultsNameLength - portName.size();

// Shifts the 26 letters that begin at `from` to those that begin at `to`, and leaves other bytes
// alone. It does not depend on the locale: from 'a' to 'A', 'c' becomes 'C' and '1' stays.
std::string withCase(std::string_view text, char from, char to) {
    std::string converted(text);
    for (char& c : converted) {
        if (c >= from && c <= from + 25) c = static_cast<char>(c - from + to);
    }
    return converted;
}

// The parity is compared with each enumerator because an enum object can also hold a value that
// has no name.
bool inRange(const SerialSettings& settings) {
    const bool parityKnown = settings.parity == Parity::none || settings.parity == Parity::even ||
                             settings.parity == Parity::odd || settings.parity == Parity::space ||
                             settings.parity == Parity::mark;
    return parityKnown && settings.dataBits >= 5 && settings.dataBits <= 8 &&
           (settings.stopBits == 1 || settings.stopBits == 2) && settings.speed > 0;
}

// Opens "COM1:" and the settings on a port that does not exist, which no accepted text can
// open: the run must end with 64 for refused settings and 68 for the missing port.
std::uint16_t openErrorNumber(std::string_view settings, const std::string& missingPort) {
    console::Console console(nullptr);
    platform::DevicePaths paths = platform::defaultDevicePaths();
    // Both entries get the missing path, so the outcome does not hang on which of them the name
    // selects.
    paths.serialPorts = {missingPort, missingPort};
    platform::SystemMedia media(paths);
    results::ResultsFile results(console, media);
    try {
        results.openResults(std::string(portName) + std::string(settings),
                            core::Site::resultsCreate);
    } catch (const core::FatalError& failure) {
        // PropertyBroken thrown inside this handler leaves the function; it is not caught again
        // here.
        require(failure.site == core::Site::resultsCreate, "a failure reported at another site");
        return core::errorNumberValue(failure.errorNumber);
    }
    // require(false) always throws, so the return after it is never reached.
    require(false, "a port that does not exist was opened");
    return 0;
}

}  // namespace

void checkSerialSettings(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto settings = results::parseSerialSettings(text);
    if (settings) require(inRange(*settings), "accepted settings out of range");
    // Two optionals are equal when both are empty or both hold equal settings, so this also
    // catches a text refused in one case only.
    require(results::parseSerialSettings(withCase(text, 'a', 'A')) == settings,
            "upper case changes the settings");
    require(results::parseSerialSettings(withCase(text, 'A', 'a')) == settings,
            "lower case changes the settings");

    static const std::string missingPort = "/nonexistent/spursearch-fuzz/ttyS0";
    // The cut comes before the parse that sets the expectation. A text accepted only because its
    // tail is dropped, or refused for the same reason, would otherwise be compared with the wrong
    // error number.
    const std::string_view kept = text.substr(0, maxSettingsLength);
    const bool accepted = results::parseSerialSettings(kept).has_value();
    const std::uint16_t errorNumber = openErrorNumber(kept, missingPort);
    require(errorNumber == (accepted ? noSuchPort : malformedSettings),
            accepted ? "accepted settings not answered with error 68 on a missing port"
                     : "refused settings not answered with error 64");
}

}  // namespace fuzzing
