// spurplan: the frequency planner, the spur-free IF zones of a plan file on standard output, or
// the report at one IF, or the search that checks one; and its files. Binds the command seam
// under the planner's command: the words, the paths of names, standard error, and standard
// output's file for the check that no output is an input.
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "plan_command/arguments.h"
#include "plan_command/command.h"
#include "platform_seam/command_entry.h"

namespace {

class PlatformSystem final : public plan_command::CommandSystem {
public:
    std::filesystem::path pathNamed(const std::string& name) override {
        return platform::pathNamed(name);
    }
    bool standardOutputIsTheFile(const std::filesystem::path& file) override {
        return platform::standardOutputIsTheFile(file);
    }
    void tell(std::string_view message) override { platform::showOnStandardError(message); }
};

// --help or --version on standard output.
int replied(const std::string& text) {
    std::cout << text << std::flush;
    if (std::cout) return 0;
    platform::showOnStandardError("spurplan: cannot write to standard output\n");
    return plan_command::failureStatus;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = plan_command::parseArguments(platform::commandWords(argc, argv));
    if (const auto* usage = std::get_if<plan_command::UsageError>(&parsed)) {
        platform::showOnStandardError("spurplan: " + usage->message + "\n" +
                                      plan_command::usageText());
        return plan_command::refusalStatus;
    }
    const auto& arguments = std::get<plan_command::Arguments>(parsed);
    if (arguments.help) return replied(plan_command::usageText());
    if (arguments.version) return replied("spurplan " SPURSEARCH_VERSION "\n");
    PlatformSystem system;
    return plan_command::runPlan(arguments, std::cout, system);
}
