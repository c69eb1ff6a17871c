// The check that no output is written over an input: two names are one file when they reach the
// same device and inode, through any path, symbolic link or hard link. Made before anything is
// written; std::filesystem compares them on every platform it serves. Standard output, which
// the shell opened and which has no name here, is compared by its open file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace chart {

// A file the command line names, with what it is to the program: "the results file", "--svg".
struct NamedFile {
    std::string role;
    std::string path;
};

// The sentence that refuses the first output which is one of the inputs or an earlier output,
// naming both; nothing when every output is a file of its own.
std::optional<std::string> sharedFileProblem(const std::vector<NamedFile>& inputs,
                                             const std::vector<NamedFile>& outputs);

// The same for standard output, when it is a file on disk (`spurchart FILE >> FILE`): the
// sentence that refuses it when it is one of the inputs or of the outputs named; nothing when it
// is none of them, or a terminal, a pipe or a device.
std::optional<std::string> standardOutputProblem(const std::vector<NamedFile>& inputs,
                                                 const std::vector<NamedFile>& outputs);

}  // namespace chart
