// The bytes of the results file for each of the two readings: the named file, opened afresh each
// time; or standard input, named "-", which can be read only once, so it is copied whole into a
// private temporary file first (one no other process can open, gone when the program ends).
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace chart_command {

inline constexpr std::string_view standardInputName = "-";

class ResultsInput {
public:
    // Refusal when standard input cannot be kept. `checkTermination` runs at each piece of
    // standard input and whenever a signal cuts its wait short, so that a slow pipe cannot keep a
    // termination waiting.
    ResultsInput(const std::string& name, std::filesystem::path path,
                 const std::function<void()>& checkTermination);

    // What messages and the chart's title call it.
    const std::string& title() const { return title_; }
    bool isStandardInput() const { return copy_ != nullptr; }

    // Every byte from the start, a piece at a time; Refusal when it cannot be read.
    void readAll(const std::function<void(std::string_view)>& feed) const;

private:
    [[noreturn]] void cannotRead() const;
    void keepStandardInput(const std::function<void()>& checkTermination);

    std::filesystem::path path_;
    std::string title_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> copy_{nullptr, &std::fclose};
};

}  // namespace chart_command
