// No output over an input: on real files, the same file reached by its name, another path, a
// symbolic link or a hard link is refused naming both; files of their own pass.
#include "chart/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace chart {
namespace {

namespace fs = std::filesystem;

class SameFile : public ::testing::Test {
protected:
    // The order matters: a hard link needs its target on disk, and `sub` must exist before a link
    // goes into it. Each temporary stream closes at the end of its statement, so the files are
    // complete before they are linked.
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
        // With an error code the call reports failure instead of throwing, so the set-up goes on
        // without this link; the hard links below throw and fail the test.
        fs::create_symlink(folder_ / "res.txt", folder_ / "link.txt", noLinks);
        symbolicLinks_ = !noLinks;
        fs::create_hard_link(folder_ / "res.txt", folder_ / "hard.txt");
        fs::create_hard_link(folder_ / "levels.txt", folder_ / "sub" / "hard.txt");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Joining does not normalise the path, so `sub/../res.txt` keeps its detour.
    std::string at(const std::string& name) const { return (folder_ / name).string(); }

    // Roles go by position, so at most three outputs can be passed.
    std::optional<std::string> problem(const std::vector<std::string>& outputs) const {
        std::vector<NamedFile> named;
        const char* roles[] = {"--svg", "--html", "--csv"};
        for (std::size_t i = 0; i < outputs.size(); ++i) named.push_back({roles[i], outputs[i]});
        return sharedFileProblem(
            {{"the results file", at("res.txt")}, {"--levels", at("levels.txt")}}, named);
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
        // Where the link could not be made, the name leads to no file and is no alias of the
        // input.
        if (c.output == at("link.txt") && !symbolicLinks_) continue;
        // The harmless first output takes `--svg`, so the one under test comes second and must be
        // named as `--html`.
        const auto refused = problem({at("fine.svg"), c.output});
        ASSERT_TRUE(refused) << c.name;
        // Searching backwards from position 0 can match only at the very start of the message.
        EXPECT_EQ(refused->rfind("--html " + c.output + " is the same file as " + c.input, 0), 0u)
            << c.name << ": " << *refused;
        EXPECT_NE(refused->find("nothing is written"), std::string::npos) << *refused;
    }
}

TEST_F(SameFile, RefusesTwoOutputsThatAreOneFileAndPassFilesOfTheirOwn) {
    // `new.svg` is not on disk, so the two spellings have to be matched without a file to look at.
    EXPECT_TRUE(problem({at("new.svg"), at("sub/../new.svg")})) << "one new file twice";
    EXPECT_TRUE(problem({at("old.svg"), at("./old.svg")})) << "one old file twice";
    EXPECT_FALSE(problem({at("old.svg"), at("new.html"), at("sub/new.csv")}));
    EXPECT_FALSE(problem({at("missing/new.svg")})) << "a folder that does not exist";
    EXPECT_FALSE(problem({}));
}

}  // namespace
}  // namespace chart
