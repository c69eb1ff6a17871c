/*
 * Finds outputs that would overwrite an input or one another, and returns the sentence that
 * refuses the first clash, or nothing. Both checks rest on comparing paths in the file system, the
 * second through the caller's test for standard output. Inputs are never compared among
 * themselves, since reading one file twice harms nothing.
 */
#include "results/same_file.h"

#include <filesystem>
#include <optional>
#include <string>

namespace results {

namespace {

// An output that does not exist yet is no input; two of them are one file when their paths
// lead to the same place.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Settles files that exist, links included; an error here counts as no match and the steps
    // below decide.
    if (fs::equivalent(a, b, error)) return true;
    // If just one exists, or both do and are not equivalent, they are two files.
    if (fs::exists(a, error) || fs::exists(b, error)) return false;
    // Neither exists, so the places are compared: "out.txt" and "./out.txt" resolve to one path.
    const fs::path placeA = fs::weakly_canonical(fs::absolute(a, error), error);
    if (error) return false;
    const fs::path placeB = fs::weakly_canonical(fs::absolute(b, error), error);
    return !error && placeA == placeB;
}

std::string named(const NamedFile& file) { return file.role + " " + file.name; }

}  // namespace

std::optional<std::string> sharedFileProblem(const std::vector<NamedFile>& inputs,
                                             const std::vector<NamedFile>& outputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedFile& output = outputs[i];
        for (const NamedFile& input : inputs) {
            if (sameFile(output.path, input.path)) {
                return named(output) + " is the same file as " + named(input) +
                       "; it would be written over its own input, so nothing is written";
            }
        }
        // Only earlier outputs, so each pair is compared once and no output with itself.
        for (std::size_t j = 0; j < i; ++j) {
            if (sameFile(output.path, outputs[j].path)) {
                return named(output) + " is the same file as " + named(outputs[j]) +
                       "; one would replace the other, so nothing is written";
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> standardOutputProblem(const std::vector<NamedFile>& inputs,
                                                 const std::vector<NamedFile>& outputs,
                                                 const StandardOutputTest& isStandardOutput) {
    // Inputs come first, so a file that is both is refused as an input.
    for (const NamedFile& input : inputs) {
        if (isStandardOutput(input.path)) {
            return "standard output is the same file as " + named(input) +
                   "; it would be written over its own input, so nothing is written";
        }
    }
    for (const NamedFile& output : outputs) {
        if (isStandardOutput(output.path)) {
            return "standard output is the same file as " + named(output) +
                   "; one would replace the other, so nothing is written";
        }
    }
    return std::nullopt;
}

}  // namespace results
