// The check that no output is written over an input: two names are one file when they reach the
// same device and inode, through any path, symbolic link or hard link. Made before anything is
// written; std::filesystem compares them on every platform it serves. Standard output, which
// the shell opened and which has no name here, is compared by the caller's test of its open file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace results {

// A file the command line names, with what it is to the program: "the results file", "--svg";
// its name as the messages give it, and its path in the file system.
struct NamedFile {
    std::string role;
    std::string name;
    std::filesystem::path path;
};

// The sentence that refuses the first output which is one of the inputs or an earlier output,
// naming both; nothing when every output is a file of its own.
std::optional<std::string> sharedFileProblem(const std::vector<NamedFile>& inputs,
                                             const std::vector<NamedFile>& outputs);

// Whether standard output is the file at a path (a regular file it has open).
using StandardOutputTest = std::function<bool(const std::filesystem::path&)>;

// The same for standard output, when it is a file on disk (`spurchart FILE >> FILE`): the
// sentence that refuses it when it is one of the inputs or of the outputs named; nothing when it
// is none of them, or a terminal, a pipe or a device.
std::optional<std::string> standardOutputProblem(const std::vector<NamedFile>& inputs,
                                                 const std::vector<NamedFile>& outputs,
                                                 const StandardOutputTest& isStandardOutput);

}  // namespace results
