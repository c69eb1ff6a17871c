// The check that no output is written over an input: two names are one file when they reach the
// same device and inode, through any path, symbolic link or hard link. Made before anything is
// written; std::filesystem compares them on every platform it serves.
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

}  // namespace chart
