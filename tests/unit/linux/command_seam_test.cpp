// The command seam on real files, on either system: standard output is one of the program's
// files only when it has that very file open, by whatever name or link, and a name given in
// UTF-8 reaches the file system as it was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform_seam/command_entry.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

// Standard output appended to `file` while the object lives, as a shell's >> gives it.
class StandardOutputTo {
public:
#ifdef _WIN32
    explicit StandardOutputTo(const fs::path& file) : saved_(::GetStdHandle(STD_OUTPUT_HANDLE)) {
        opened_ = ::CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ::SetStdHandle(STD_OUTPUT_HANDLE, opened_);
    }
    ~StandardOutputTo() {
        ::SetStdHandle(STD_OUTPUT_HANDLE, saved_);
        if (opened_ != INVALID_HANDLE_VALUE) ::CloseHandle(opened_);
    }

private:
    HANDLE saved_;
    HANDLE opened_;
#else
    explicit StandardOutputTo(const fs::path& file) : saved_(::dup(STDOUT_FILENO)) {
        const int opened = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (opened < 0) return;
        ::dup2(opened, STDOUT_FILENO);
        ::close(opened);
    }
    ~StandardOutputTo() {
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }

private:
    int saved_;
#endif

public:
    StandardOutputTo(const StandardOutputTo&) = delete;
    StandardOutputTo& operator=(const StandardOutputTo&) = delete;
};

class CommandSeamFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("spur-command-seam-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_ / "sub");
        std::ofstream(folder_ / "res.txt") << "results";
        std::ofstream(folder_ / "other.txt") << "other";
        fs::create_hard_link(folder_ / "res.txt", folder_ / "sub" / "hard.txt");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(CommandSeamFiles, StandardOutputIsTheFileItHasOpenByAnyNameAndNoOther) {
    const fs::path results = folder_ / "res.txt";
    const struct {
        const char* name;
        fs::path asked;
        bool same;
    } cases[] = {
        {"by its own name", results, true},
        {"by another path", folder_ / "sub" / ".." / "res.txt", true},
        {"by a hard link", folder_ / "sub" / "hard.txt", true},
        {"another file", folder_ / "other.txt", false},
        {"a file that does not exist", folder_ / "new.txt", false},
        {"a folder", folder_, false},
    };
    const StandardOutputTo redirected(results);
    for (const auto& c : cases) EXPECT_EQ(standardOutputIsTheFile(c.asked), c.same) << c.name;
}

// The test runner's pipe, or a terminal: no file is standard output then.
TEST_F(CommandSeamFiles, StandardOutputThatIsNoFileOnDiskIsNoneOfThem) {
    EXPECT_FALSE(standardOutputIsTheFile(folder_ / "res.txt"));
}

// A name in UTF-8, as the command's words give it, is the file of that name.
TEST_F(CommandSeamFiles, ANameInUtf8IsTheFileOfThatName) {
    const std::u8string folder = (folder_ / "").u8string();
    const std::string name =
        std::string(folder.begin(), folder.end()) + "r\xc3\xa9sultats \xe2\x82\xac.txt";
    std::ofstream(pathNamed(name)) << "written";
    const fs::path expected = folder_ / fs::path(u8"r\u00e9sultats \u20ac.txt");
    EXPECT_TRUE(fs::exists(expected));
    const StandardOutputTo redirected(expected);
    EXPECT_TRUE(standardOutputIsTheFile(pathNamed(name)));
}

}  // namespace
}  // namespace platform
