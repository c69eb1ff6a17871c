/*
 * Carries out one run: reads the plan and the files it names, checks the request, computes the
 * answer, then writes the asked-for files and last the standard output. Everything that can be
 * refused is refused before the first output is opened, because opening empties an existing file.
 * Problems travel as a thrown Stop with a status and a message to runPlan(), which reports them
 * and returns the status. Paths, messages to the user and the test for standard output go through
 * the CommandSystem.
 */
#include "plan_command/command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "core/message_text.h"
#include "plan/zones.h"
#include "plan_command/outputs.h"
#include "plan_command/plan_reading.h"
#include "plan_command/text_escapes.h"
#include "results/same_file.h"

namespace plan_command {

namespace {

// The end of a run on its way up to runPlan().
struct Stop {
    // refusalStatus for a plan or request that is turned down, failureStatus for an output that
    // could not be written.
    int status;
    std::string message;
};

// Reads errno, so it has to be called right after the failed operation, before another call can
// change it.
std::string systemError() { return std::strerror(errno); }

// The whole of a file, or why it cannot be had.
InputBytes contentOf(const std::filesystem::path& path) {
    std::error_code error;
    // Opening a folder as a file succeeds on some systems and fails only on reading, so it is
    // tested by itself. The error_code form does not throw; for a missing path it yields false,
    // and the open below then gives the reason.
    if (std::filesystem::is_directory(path, error)) return {std::nullopt, "it is a folder"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, systemError()};
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is not an error: inserting no characters sets a failure flag on text alone,
    // which is not looked at, and the result is an empty string.
    if (in.bad()) return {std::nullopt, systemError()};
    return {text.str(), {}};
}

class Run {
public:
    Run(const Arguments& arguments, std::ostream& standardOutput, CommandSystem& system)
        : a_(arguments), out_(standardOutput), system_(system) {}

    // The order matters. The IFs are checked against the range only the plan can give, and
    // refuseSharedFiles() needs the list of inputs found while reading, yet both must be done
    // before writeFile() runs.
    int run() {
        const std::optional<PlanText> file = planText();
        auto reading = readPlan(file, a_.settings, [&](const NamedInput& input) {
            return contentOf(inputPath(input));
        });
        if (const auto* refusal = std::get_if<PlanRefusal>(&reading)) {
            throw Stop{refusalStatus, refusal->message};
        }
        // Refers into reading, which therefore has to stay alive and unchanged to the end of the
        // run.
        const PlanReading& read = std::get<PlanReading>(reading);
        checkIntermediate("--at", a_.at, read.plan);
        checkIntermediate("--answers", a_.answers, read.plan);
        refuseSharedFiles(read);

        const plan::PlanAnswer answer = plan::answerOf(read.plan);
        const PlanRun run{read.plan, answer, a_.planFile.value_or("--set"), a_.at};
        // Goes through the table and not the command line, so files are written in the table's
        // order. If one fails, those before it stay written.
        for (const FileOutput& output : fileOutputs()) {
            const auto name = a_.outputFiles.find(std::string(output.option));
            if (name != a_.outputFiles.end()) writeFile(name->second, output, run);
        }
        writeStandardOutput(run);
        // Having no zone is a valid answer, so the status is still 0. The notice is left out when
        // standard output shows something other than the zones.
        if (!a_.at && !a_.answers &&
            std::none_of(answer.zones.begin(), answer.zones.end(), plan::isShown)) {
            system_.tell("spurplan: no spur-free zone in the IF range\n");
        }
        return 0;
    }

private:
    std::optional<PlanText> planText() {
        if (!a_.planFile) return std::nullopt;
        InputBytes content = contentOf(system_.pathNamed(*a_.planFile));
        if (!content.bytes) {
            throw Stop{refusalStatus,
                       core::shownInMessage(*a_.planFile) + ": cannot read it: " + content.problem};
        }
        return PlanText{*a_.planFile, std::move(*content.bytes)};
    }

    // A file the plan file names is beside it, unless its name is absolute.
    std::filesystem::path inputPath(const NamedInput& input) {
        // With the plan "plans/a.toml", a file named "f.txt" inside it becomes "plans/f.txt",
        // while the same name given with --set is left as it is. The reading and the check for
        // shared files both use this method, so they mean the same file.
        const std::filesystem::path path = system_.pathNamed(input.name);
        if (!input.inPlanFile || !a_.planFile || path.is_absolute()) return path;
        return system_.pathNamed(*a_.planFile).parent_path() / path;
    }

    void checkIntermediate(std::string_view option, const std::optional<plan::Exact>& value,
                           const plan::Plan& p) {
        if (!value) return;
        // Both ends of the range are allowed. The comparison is between exact values; rounding
        // happens only in the message's text.
        if (*value < p.intermediateFrom || *value > p.intermediateTo) {
            const auto text = [](const plan::Exact& v) {
                return plan::decimalText(v, plan::Rounding::nearest);
            };
            throw Stop{refusalStatus, std::string(option) + " " + text(*value) +
                                          ": outside the plan's IF range, " +
                                          text(p.intermediateFrom) + " to " +
                                          text(p.intermediateTo) + " MHz"};
        }
    }

    results::NamedFile named(std::string role, const std::string& name,
                             std::filesystem::path path) {
        return {std::move(role), core::shownInMessage(name), std::move(path)};
    }

    // Gathers what the run reads and what it would write, and stops it if files in the two lists
    // clash or if standard output is itself one of them. Only the outputs asked for are listed.
    void refuseSharedFiles(const PlanReading& read) {
        std::vector<results::NamedFile> inputs;
        if (a_.planFile) {
            inputs.push_back(named("the plan", *a_.planFile, system_.pathNamed(*a_.planFile)));
        }
        for (const NamedInput& input : read.inputs) {
            inputs.push_back(named("a file of the plan", input.name, inputPath(input)));
        }
        std::vector<results::NamedFile> outputs;
        for (const FileOutput& output : fileOutputs()) {
            const auto name = a_.outputFiles.find(std::string(output.option));
            if (name == a_.outputFiles.end()) continue;
            outputs.push_back(
                named(std::string(output.option), name->second, system_.pathNamed(name->second)));
        }
        if (auto problem = results::sharedFileProblem(inputs, outputs)) {
            throw Stop{refusalStatus, *problem};
        }
        const auto isStandardOutput = [&](const std::filesystem::path& path) {
            return system_.standardOutputIsTheFile(path);
        };
        if (auto problem = results::standardOutputProblem(inputs, outputs, isStandardOutput)) {
            throw Stop{refusalStatus, *problem};
        }
    }

    void writeFile(const std::string& name, const FileOutput& output, const PlanRun& run) {
        const std::string failure =
            core::shownInMessage(name) + ": cannot write the " + std::string(output.what) + ": ";
        std::ofstream file(system_.pathNamed(name), std::ios::binary | std::ios::trunc);
        if (!file) throw Stop{failureStatus, failure + systemError()};
        output.write(file, run);
        // Closing flushes what is still buffered, so a full disk may show only here. That is why
        // the stream is tested after the close and not just after the writing.
        file.close();
        if (!file) throw Stop{failureStatus, failure + systemError()};
    }

    void writeStandardOutput(const PlanRun& run) {
        // The text is built whole before any of it is printed, so an exception while building it
        // leaves standard output untouched. The order of the tests does not matter for parsed
        // arguments, as the parser refuses --at together with --answers.
        std::string text;
        if (a_.at) {
            text = reportAt(run, *a_.at);
        } else if (a_.answers) {
            text = answersLines(run, *a_.answers);
        } else {
            text = zonesTable(run);
        }
        // Flushed at once so that a failed write is noticed here and can still change the status.
        out_ << text << std::flush;
        if (!out_) throw Stop{failureStatus, "cannot write to standard output: " + systemError()};
    }

    const Arguments& a_;
    std::ostream& out_;
    CommandSystem& system_;
};

}  // namespace

// Only a Stop becomes a message and a status; other exceptions pass on to the caller.
int runPlan(const Arguments& arguments, std::ostream& standardOutput, CommandSystem& system) {
    try {
        return Run(arguments, standardOutput, system).run();
    } catch (const Stop& stop) {
        system.tell("spurplan: " + stop.message + "\n");
        return stop.status;
    }
}

}  // namespace plan_command
