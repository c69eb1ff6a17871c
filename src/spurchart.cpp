// spurchart: the spur families of a results file as a table on standard output, and on request
// the charts as SVG and as an interactive page, every hit as CSV and the families as JSON. Puts
// the platform's command seam under spurchart's run: its words, its files by their names,
// standard output and error, the terminations; and is the one place a run ends.
#include <string>
#include <variant>
#include <vector>

#include "chart_command/command.h"
#include "core/exit_status.h"
#include "core/message_text.h"
#include "core/termination.h"
#include "platform_seam/command_entry.h"

namespace {

// A message line in UTF-8, as the names in it came, on a Windows console too; a control
// character or a byte that is no UTF-8 in a name, a cell or an argument is written out.
void tell(const std::string& message) {
    platform::showOnStandardError("spurchart: " + core::shownInMessage(message) + "\n");
}

class PlatformSystem final : public chart_command::ChartSystem {
public:
    std::filesystem::path pathNamed(const std::string& name) override {
        return platform::pathNamed(name);
    }
    results::OpenedChannel createFile(const std::string& name) override {
        return platform::createOutputFile(name);
    }
    std::unique_ptr<results::MediaChannel> standardOutput() override {
        return platform::standardOutputChannel();
    }
    bool standardOutputIsTheFile(const std::filesystem::path& path) override {
        return platform::standardOutputIsTheFile(path);
    }
    std::size_t mostBytesAtOnce() override { return platform::wholePipeWrite(); }
    void checkTermination() override { platform::throwIfTerminating(); }
    void tell(const std::string& message) override { ::tell(message); }
};

}  // namespace

int main(int argc, char** argv) {
    platform::watchCommandTerminations();
    const std::vector<std::string> words = platform::commandWords(argc, argv);
    const auto parsed = chart_command::parseArguments({words.begin(), words.end()});
    if (const auto* usage = std::get_if<chart_command::UsageError>(&parsed)) {
        tell(usage->message);
        platform::showOnStandardError(usage->usage);
        return core::refusalStatus;
    }
    const auto& arguments = std::get<chart_command::Arguments>(parsed);
    PlatformSystem system;
    try {
        if (arguments.help) return chart_command::runReply(chart_command::usageText, system);
        if (arguments.version) {
            return chart_command::runReply("spurchart " SPURSEARCH_VERSION "\n", system);
        }
        return chart_command::runChart(arguments, system);
    } catch (const core::TerminationRequested& termination) {
        return termination.exitStatus;
    }
}
