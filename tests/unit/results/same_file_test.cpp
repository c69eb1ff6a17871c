// No output over an input: on real files, the same file reached by its name, another path, a
// symbolic link or a hard link is refused naming both, and so is standard output when it is one
// of them; files of their own pass.
#include "results/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace results {
namespace {

namespace fs = std::filesystem;

class SameFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("spurchart-same-" + std::to_string(std::random_device{}()));
        fs::create_directory(folder_);
        std::ofstream(folder_ / "res.txt") << "results";
        std::ofstream(folder_ / "levels.txt") << "levels";
        std::ofstream(folder_ / "old.svg") << "chart";
        fs::create_directory(folder_ / "sub");
        // The C++ runtime of a Windows build has no symbolic links to make.
        std::error_code noLinks;
        fs::create_symlink(folder_ / "res.txt", folder_ / "link.txt", noLinks);
        symbolicLinks_ = !noLinks;
        fs::create_hard_link(folder_ / "res.txt", folder_ / "hard.txt");
        fs::create_hard_link(folder_ / "levels.txt", folder_ / "sub" / "hard.txt");
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string at(const std::string& name) const { return (folder_ / name).string(); }
    static NamedFile file(const char* role, const std::string& name) { return {role, name, name}; }

    std::optional<std::string> problem(const std::vector<std::string>& outputs) const {
        std::vector<NamedFile> named;
        const char* roles[] = {"--svg", "--html", "--csv"};
        for (std::size_t i = 0; i < outputs.size(); ++i)
            named.push_back(file(roles[i], outputs[i]));
        return sharedFileProblem(
            {file("the results file", at("res.txt")), file("--levels", at("levels.txt"))}, named);
    }

    fs::path folder_;
    bool symbolicLinks_ = false;
};

TEST_F(SameFile, RefusesAnOutputThatIsAnInputThroughAnyPathOrLink) {
    const struct {
        const char* name;
        std::string output;
        std::string input;  // the role named with the output
    } cases[] = {
        {"the same name", at("res.txt"), "the results file"},
        {"another path", at("sub/../res.txt"), "the results file"},
        {"a symbolic link", at("link.txt"), "the results file"},
        {"a hard link", at("hard.txt"), "the results file"},
        {"the levels by a hard link", at("sub/hard.txt"), "--levels"},
    };
    for (const auto& c : cases) {
        if (c.output == at("link.txt") && !symbolicLinks_) continue;
        const auto refused = problem({at("fine.svg"), c.output});
        ASSERT_TRUE(refused) << c.name;
        EXPECT_EQ(refused->rfind("--html " + c.output + " is the same file as " + c.input, 0), 0u)
            << c.name << ": " << *refused;
        EXPECT_NE(refused->find("nothing is written"), std::string::npos) << *refused;
    }
}

TEST_F(SameFile, RefusesTwoOutputsThatAreOneFileAndPassFilesOfTheirOwn) {
    EXPECT_TRUE(problem({at("new.svg"), at("sub/../new.svg")})) << "one new file twice";
    EXPECT_TRUE(problem({at("old.svg"), at("./old.svg")})) << "one old file twice";
    EXPECT_FALSE(problem({at("old.svg"), at("new.html"), at("sub/new.csv")}));
    EXPECT_FALSE(problem({at("missing/new.svg")})) << "a folder that does not exist";
    EXPECT_FALSE(problem({}));
}

// Standard output is compared by the caller's test of the file it has open, whatever name the
// shell opened it by; here, the file that standard output stands for in each case.
TEST_F(SameFile, RefusesStandardOutputWhenItIsAnInputOrAnOutput) {
    const std::vector<NamedFile> inputs = {file("the results file", at("res.txt")),
                                           file("--levels", at("levels.txt"))};
    const std::vector<NamedFile> outputs = {file("--svg", at("old.svg"))};
    const struct {
        const char* name;
        std::string file;   // standard output's
        std::string start;  // of the sentence; empty where standard output is a file of its own
    } cases[] = {
        {"the results file", at("res.txt"),
         "standard output is the same file as the results file " + at("res.txt") + ";"},
        {"the levels", at("levels.txt"),
         "standard output is the same file as --levels " + at("levels.txt") + ";"},
        {"an output", at("old.svg"), "standard output is the same file as --svg " + at("old.svg")},
        {"a file of its own", at("table.txt"), ""},
    };
    for (const auto& c : cases) {
        const auto isStandardOutput = [&](const fs::path& path) { return path == c.file; };
        const auto refused = standardOutputProblem(inputs, outputs, isStandardOutput);
        if (c.start.empty()) {
            EXPECT_FALSE(refused) << c.name << ": " << *refused;
            continue;
        }
        ASSERT_TRUE(refused) << c.name;
        EXPECT_EQ(refused->rfind(c.start, 0), 0u) << c.name << ": " << *refused;
        EXPECT_NE(refused->find("nothing is written"), std::string::npos) << *refused;
    }
}

}  // namespace
}  // namespace results
