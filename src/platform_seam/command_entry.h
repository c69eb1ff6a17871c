// What a command-line program's entry point takes from the system under it: terminations
// watched, the words of its command, standard output as the channel its results go to, standard
// error for its messages and its progress line, files by their names, and the CPUs. Linux
// (src/linux/) and Windows (src/windows/) each implement it; a program links one of them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform_seam/usable_cpus.h"
#include "results/seam/results_media.h"

namespace platform {

// From now on a termination asked for from outside is recorded, for throwIfTerminating() to end
// the run with, and a wait to write standard output or a file is cut short by it. Stops are left
// to the system, as for any command. Once, before anything else.
void watchCommandTerminations();

// Throws core::TerminationRequested with the exit status of the termination asked for, once one
// has been. Cheap: one atomic load.
void throwIfTerminating();

// The words of the command after the program's name, in UTF-8. `argc` and `argv` are main's;
// where the system gives the command in another form (Windows), they go unused.
std::vector<std::string> commandWords(int argc, char** argv);

// The largest write that standard output takes whole or not at all when it is a pipe: the size
// of a hand-over that a termination never splits.
std::size_t wholePipeWrite();

// Standard output as a results channel, its bytes as they are; closing it closes standard
// output. A write to a pipe nobody reads any more ends the run quietly, as the Linux program's
// SIGPIPE would: core::TerminationRequested with status 141.
std::unique_ptr<results::MediaChannel> standardOutputChannel();

// The same end, without a write, once standard output is a pipe whose reader has gone, where the
// system tells that; otherwise nothing, and the next write ends the run.
void throwIfStandardOutputUnread();

bool standardOutputIsTerminal();

// Standard error's width in columns while it is a terminal; nothing when it is not one.
std::optional<unsigned> standardErrorColumns();

// Writes `bytes` (UTF-8) to standard error, in one request where the system takes it so. A
// failure, or a termination while the write waits, gives up on the rest without a word.
void showOnStandardError(std::string_view bytes) noexcept;

// Creates the disk file named `name` (UTF-8, as the command's words give it) for the results,
// replacing one of that name; a name the system reserves for a device is that device.
results::OpenedChannel createOutputFile(const std::string& name);

// The file system's path for a name the command's words give (UTF-8): on Linux its bytes as they
// are, on Windows the wide name they stand for, as createOutputFile() reads a name.
std::filesystem::path pathNamed(const std::string& name);

// True when standard output is a file on disk and `file` is that file, by any path or link;
// false for a terminal, a pipe or a device, which nothing can be written over.
bool standardOutputIsTheFile(const std::filesystem::path& file);

}  // namespace platform
