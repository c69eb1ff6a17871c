// The results file over the Windows media, on real files and the devices wine offers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "core/request_sites.h"
#include "results/results_file.h"
#include "results/results_lines.h"
#include "unit/results/request_failures.h"
#include "unit/results/results_files.h"
#include "windows/devices.h"
#include "windows/files.h"
#include "windows/system_media.h"

namespace windows {
namespace {

namespace fs = std::filesystem;
using console::Console;
using core::Single;
using core::Site;
using results::Parity;
using results::ResultsFile;
using results::SerialSettings;
using testing_support::expectFailure;
using testing_support::hitLineOf;
using testing_support::readFile;
using testing_support::resultsHead;

// Wine keeps the read-only attribute as Unix permissions, which root does not heed.
bool writableDespiteReadOnly(const std::string& name) {
    // OPEN_EXISTING neither creates nor empties the file, so the probe leaves its content for the
    // test to check afterwards.
    const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // Every failure counts as not writable, a missing file included, so the file has to exist
    // before the call.
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// A scratch folder with a console, the device table pointed into the folder, and the media.
class WindowsMediaTest : public ::testing::Test {
protected:
    WindowsMediaTest() {
        static int count = 0;
        // The process id keeps test processes running at the same time apart, and the count gives
        // each test within one process a folder of its own.
        folder =
            fs::temp_directory_path() /
            ("spursearch-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count));
        fs::create_directories(folder);
        // Not "lpt1" or "com1", which Windows takes for its devices in any folder.
        paths.printers = {path("printer1"), path("printer2"), path("printer3")};
        // None of these files is created here. A test that needs a device to be present writes the
        // file first; otherwise the device counts as absent.
        paths.serialPorts = {path("serial1"), path("serial2")};
    }
    ~WindowsMediaTest() override {
        std::error_code ignored;
        // Windows refuses to delete a read-only file, so the attribute is cleared before
        // remove_all. Only entries directly in the folder are covered.
        for (const auto& entry : fs::directory_iterator(folder, ignored)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(folder, ignored);
    }

    // An empty name gives the folder with a separator at its end, which the test of long names
    // uses as its prefix.
    std::string path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
    DevicePaths paths;
    Console console{nullptr};
};

// Filled by position in the test below, so the order of the members matters.
struct Hit {
    Single ifHarmonic, loHarmonic, ifFrequency, loFrequency, rfFrequency;
};

TEST_F(WindowsMediaTest, FileOfASearchByteForByte) {
    const std::string name = path("out.tsv");
    SystemMedia media(paths);
    ResultsFile results(console, media);
    results.openResults(name, Site::resultsCreate);
    writeHeadLines(results);
    // The fixed length guards the expected text itself, which comes from a helper and could
    // otherwise change along with the code it checks.
    ASSERT_EQ(resultsHead().size(), 26u);
    // Read while the results file is still open, so bytes held back until close would be missed
    // here.
    EXPECT_EQ(readFile(name), resultsHead()) << "each piece is on disk when its write returns";

    // The numbers fit together: 1 * 1000 + (-2) * 100 = 800.
    const Hit hit{-2, 1, 100, 1000, 800};
    writeHitLine(results, hit);
    results.closeResults(Site::resultsClose);
    ASSERT_EQ(hitLineOf(hit).size(), 29u);
    EXPECT_EQ(readFile(name), resultsHead() + hitLineOf(hit))
        << "no end-of-file mark, nothing added at close";
}

TEST_F(WindowsMediaTest, CreatedUnderTheNameAsTypedReplacingAnOldFile) {
    std::ofstream(path("RES.TXT")) << "old results";
    SystemMedia media(paths);
    ResultsFile results(console, media);
    // The name differs from the old file's only in case, so on a file system that ignores case it
    // is the same file and must come out empty.
    results.openResults(path("res.txt"), Site::resultsCreate);
    results.closeResults(Site::resultsClose);
    EXPECT_EQ(fs::file_size(folder / "res.txt"), 0u) << "the old file emptied";

    // With the old file gone, the next open creates the only entry in the folder, so the first
    // entry listed shows the case the name was given.
    fs::remove(folder / "res.txt");
    results.openResults(path("Res.Txt"), Site::resultsCreate);
    results.closeResults(Site::resultsClose);
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "Res.Txt");
}

// A name Windows reserves for a device is handed to Windows like any other, which opens its
// device: NUL takes everything and leaves no file.
TEST_F(WindowsMediaTest, ANameWindowsReservesIsItsDevice) {
    SystemMedia media(paths);
    ResultsFile results(console, media);
    results.openResults(path("nul"), Site::resultsCreate);
    writeHeadLines(results);
    results.closeResults(Site::resultsClose);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(WindowsMediaTest, NameKeepsItsFirst255Characters) {
    const std::string prefix = path("");
    // The limit of 255 counts the whole path, folder included. A short prefix makes sure that the
    // cut falls among the 300 letters: a prefix of 60 leaves 195 of them.
    ASSERT_LT(prefix.size(), 100u);
    const std::string longName = prefix + std::string(300, 'n');
    SystemMedia media(paths);
    ResultsFile results(console, media);
    results.openResults(longName, Site::resultsCreate);
    results.closeResults(Site::resultsClose);
    EXPECT_TRUE(fs::exists(longName.substr(0, 255)));
    EXPECT_FALSE(fs::exists(longName.substr(0, 256)));
}

// Windows' own refusals follow the table of system failures: a folder opened as a file is access
// denied, error 75, and a name with "<" is an invalid name, error 76.
TEST_F(WindowsMediaTest, CreationFaults) {
    std::ofstream(path("plain")) << "x";
    std::ofstream(path("read-only.tsv")) << "keep";
    SetFileAttributesW((folder / "read-only.tsv").c_str(), FILE_ATTRIBUTE_READONLY);
    const struct {
        const char* what;
        std::string name;
        std::uint16_t errorNumber;
    } cases[] = {
        {"empty name", "", 64},
        {"folder that does not exist", path("none\\out.tsv"), 76},
        {"file used as a folder", path("plain\\out.tsv"), 76},
        {"a name Windows cannot hold", path("a<b"), 76},
        {"a folder as the name", folder.string(), 75},
        {"a read-only file", path("read-only.tsv"), 75},
    };
    for (const auto& c : cases) {
        // The read-only row makes sense only where the attribute really stops a write, so it is
        // tried out first and skipped with a note otherwise.
        if (c.name == path("read-only.tsv") && writableDespiteReadOnly(c.name)) {
            std::printf("%s: this system lets the file be written, not tried\n", c.what);
            continue;
        }
        SystemMedia media(paths);
        ResultsFile results(console, media);
        expectFailure([&] { results.openResults(c.name, Site::resultsCreate); }, c.errorNumber,
                      Site::resultsCreate, c.what);
        // A failed creation must leave the results file closed, not half open.
        EXPECT_FALSE(results.isOpen()) << c.what;
    }
    // The refused creation must not have emptied the file first.
    EXPECT_EQ(readFile(path("read-only.tsv")), "keep");
}

// Under wine the drive Z: is the Unix root, where /dev/full takes no byte.
TEST_F(WindowsMediaTest, FullDeviceEndsTheRunAtTheWrite) {
    // Wine's ntdll exports this function and Windows' own does not, which tells the two apart
    // while running.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr) {
        GTEST_SKIP() << "only wine offers a device that is always full";
    }
    SystemMedia media(paths);
    ResultsFile results(console, media);
    results.openResults("Z:\\dev\\full", Site::resultsCreate);
    // Opening succeeds and the first write fails, with the site of that write. The line end after
    // it must fail again under its own site, so one failure does not silence the next.
    expectFailure([&] { results.writeText("\t", Site::headingSeparator1); }, 61,
                  Site::headingSeparator1, "write to a full device");
    expectFailure([&] { results.endLine(Site::headingLineEnd); }, 61, Site::headingLineEnd,
                  "line end to a full device");
}

TEST_F(WindowsMediaTest, PrinterRuleOnAFileStandingForThePrinter) {
    // The text already there shows that a printer is opened for appending. Its 8 characters do not
    // count towards the line: 8 + 77 is over 80, yet the 77 that follow are not broken.
    std::ofstream(path("printer1")) << "earlier ";
    SystemMedia media(paths);
    ResultsFile results(console, media);
    results.openResults("LPT1:", Site::resultsCreate);
    results.writeText(std::string(77, 'f'), Site::hitSeparator1);
    // The piece moves to the next line whole; it is not split after the 3 characters that would
    // still fit.
    results.writeText("abcd", Site::hitSeparator2);  // 77 + 4 does not fit a line of 80
    results.endLine(Site::hitLineEnd);
    results.closeResults(Site::resultsClose);
    EXPECT_EQ(readFile(path("printer1")), "earlier " + std::string(77, 'f') + "\r\nabcd\r\n")
        << "what the printer printed before is kept";

    // No file stands for the second printer, and opening must report that, not create one.
    expectFailure([&] { results.openResults("LPT2:", Site::resultsCreate); }, 24,
                  Site::resultsCreate, "a printer that is not there");
}

TEST_F(WindowsMediaTest, SerialPortThatDoesNotExist) {
    std::ofstream(path("serial1")) << "not a port";
    const struct {
        const char* what;
        std::string path;
    } cases[] = {{"no such name", path("missing")}, {"a file, no port", path("serial1")}};
    for (const auto& c : cases) {
        // Set before the media is built from the paths, so each round sees its own port.
        paths.serialPorts[0] = c.path;
        SystemMedia media(paths);
        ResultsFile results(console, media);
        expectFailure([&] { results.openResults("COM1:9600", Site::resultsCreate); }, 68,
                      Site::resultsCreate, c.what);
        // The port is just as unusable as above, so getting 64 and not 68 shows that the speed is
        // refused before the port is tried.
        expectFailure([&] { results.openResults("COM1:9601", Site::resultsCreate); }, 64,
                      Site::resultsCreate, std::string(c.what) + ", settings first");
    }
}

// The program's texts are in the PC character set, whatever code page Windows is set to.
TEST(WindowsFileNames, BytesAreThePcCharacterSetsCharacters) {
    EXPECT_EQ(wideName("res.txt"), L"res.txt");
    // In the Western Windows code page these three bytes would be other characters, so a
    // conversion through the system's code page would fail here.
    EXPECT_EQ(wideName("\x82\x9c\xe1"), L"\u00e9\u00a3\u00df");
    EXPECT_EQ(wideName(""), L"");
}

TEST(WindowsSerialSettings, TheDcbTheSettingsAskFor) {
    SerialSettings settings;
    settings.speed = 9600;
    settings.parity = Parity::mark;
    settings.dataBits = 8;
    settings.stopBits = 2;
    settings.ctsHandshake = true;
    settings.suppressRts = true;
    settings.parityCheck = true;
    DCB dcb{};
    // Switched on beforehand, since in a zeroed DCB these flags would look right even if describe
    // never touched them.
    dcb.fOutX = TRUE;
    dcb.fInX = TRUE;
    dcb.fOutxDsrFlow = TRUE;
    dcb.fNull = TRUE;
    describe(dcb, settings);
    EXPECT_EQ(dcb.BaudRate, 9600u);
    EXPECT_EQ(dcb.Parity, MARKPARITY);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
    EXPECT_TRUE(dcb.fOutxCtsFlow);
    EXPECT_EQ(dcb.fRtsControl, unsigned{RTS_CONTROL_DISABLE});
    EXPECT_TRUE(dcb.fParity);
    // Windows supports binary transfers only, so this flag has to be set whatever the settings
    // are.
    EXPECT_TRUE(dcb.fBinary);
    EXPECT_FALSE(dcb.fOutX) << "no software flow control";
    EXPECT_FALSE(dcb.fInX);
    EXPECT_FALSE(dcb.fOutxDsrFlow);
    EXPECT_FALSE(dcb.fNull) << "every character goes out";

    // The same DCB is used again, so whatever the first call switched on must now be switched off:
    // CTS flow, the parity check and the disabled RTS.
    describe(dcb, SerialSettings{});
    EXPECT_EQ(dcb.BaudRate, 300u);
    EXPECT_EQ(dcb.Parity, EVENPARITY);
    EXPECT_EQ(dcb.ByteSize, 7);
    // The DCB's value is not the count of stop bits: ONESTOPBIT is 0, and 1 would mean one and a
    // half.
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    EXPECT_FALSE(dcb.fOutxCtsFlow);
    EXPECT_EQ(dcb.fRtsControl, unsigned{RTS_CONTROL_ENABLE});
    EXPECT_FALSE(dcb.fParity);
    // Mark and even parity were checked above; these are the remaining three.
    for (const auto& [parity, code] :
         {std::pair{Parity::none, NOPARITY}, std::pair{Parity::odd, ODDPARITY},
          std::pair{Parity::space, SPACEPARITY}}) {
        SerialSettings other;
        other.parity = parity;
        describe(dcb, other);
        EXPECT_EQ(dcb.Parity, code);
    }
}

}  // namespace
}  // namespace windows
