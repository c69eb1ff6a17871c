#include "chart/same_file.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace chart {

namespace {

#ifdef _WIN32
// A file on disk by its volume and its identifier there, which a handle gives whatever access it
// was opened for (a shell's >> opens it to append alone); nothing for a console, pipe or device.
std::optional<std::tuple<ULONGLONG, std::string>> identityOf(HANDLE handle) {
    FILE_ID_INFO file;
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandleEx(handle, FileIdInfo, &file, sizeof file)) {
        return std::nullopt;
    }
    const auto* identifier = reinterpret_cast<const char*>(file.FileId.Identifier);
    return std::tuple{file.VolumeSerialNumber,
                      std::string(identifier, sizeof file.FileId.Identifier)};
}

bool isStandardOutput(const std::string& path) {
    const auto output = identityOf(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stdout))));
    if (!output) return false;
    const HANDLE file = ::CreateFileW(std::filesystem::path(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const auto named = identityOf(file);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    return named == output;
}
#else
// Only a regular file can be written over: a terminal or a device that is also read is no loss.
bool isStandardOutput(const std::string& path) {
    struct stat output {};
    struct stat named {};
    return ::fstat(::fileno(stdout), &output) == 0 && S_ISREG(output.st_mode) &&
           ::stat(path.c_str(), &named) == 0 && named.st_dev == output.st_dev &&
           named.st_ino == output.st_ino;
}
#endif

// An output that does not exist yet is no input; two of them are one file when their paths
// lead to the same place.
bool sameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::equivalent(a, b, error)) return true;
    // Once either file exists, the comparison above has settled it; only two missing files are
    // left to compare by path.
    if (fs::exists(a, error) || fs::exists(b, error)) return false;
    // Resolves links in the part of the path that exists and tidies the rest, so "./a.svg" and
    // "a.svg" match.
    const fs::path placeA = fs::weakly_canonical(fs::absolute(a, error), error);
    if (error) return false;
    const fs::path placeB = fs::weakly_canonical(fs::absolute(b, error), error);
    return !error && placeA == placeB;
}

std::string named(const NamedFile& file) { return file.role + " " + file.path; }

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
        // Looking only at earlier outputs meets each pair once and never compares an output with
        // itself.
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
                                                 const std::vector<NamedFile>& outputs) {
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

}  // namespace chart
