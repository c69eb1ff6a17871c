/*
 * Runs a results file against real files, FIFOs, pseudo-terminals and the console's screen, and
 * checks the bytes that come out and the error number and site of requests that fail. The fixture
 * points the printer and serial port paths into a scratch folder; a test puts something at such a
 * path or leaves it missing, then builds the media from the paths and the results file from
 * console and media. A results file is opened, written and closed in that order, and can then be
 * opened again. The last test replaces the media with one that interrupts requests, to check that
 * they resume without losing or repeating bytes.
 */
#include "results/results_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "console/console.h"
#include "core/request_sites.h"
#include "core/results_format.h"
#include "linux/system_media.h"
#include "results/results_lines.h"
#include "unit/console/fake_terminal.h"
#include "unit/console/screen_text.h"
#include "unit/results/request_failures.h"
#include "unit/results/results_files.h"

namespace results {

using console::Console;
using core::errorNumberValue;
using core::Single;
using core::Site;
using core::siteNumber;
namespace {

namespace fs = std::filesystem;

using testing_support::expectFailure;
using testing_support::failureOf;
using testing_support::hitLineOf;
using testing_support::readFile;
using testing_support::resultsHead;
using testing_support::rowText;

// A scratch folder with a console, the device table pointed into the folder, and a results file.
class ResultsFileTest : public ::testing::Test {
protected:
    // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
    // modifiable string. The device paths are only names at this point: until a test creates
    // something there, the printers and ports are missing.
    ResultsFileTest() {
        std::string pattern = (fs::temp_directory_path() / "results_file_test.XXXXXX").string();
        folder = mkdtemp(pattern.data());
        paths.printers = {path("lp0"), path("lp1"), path("lp2")};
        paths.serialPorts = {path("ttyS0"), path("ttyS1")};
    }
    ~ResultsFileTest() override { fs::remove_all(folder); }

    // An empty name gives the folder with its trailing separator, which the name length test uses
    // as a prefix.
    std::string path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
    platform::DevicePaths paths;
    // Has no terminal behind it, yet its screen can still be read back by row and cursor position.
    Console console{nullptr};
};

// ---- Disk files ----

// A hit as the line writer takes it.
struct Hit {
    // The braces in the tests fill these in order: the two harmonics first, then the three
    // frequencies.
    Single ifHarmonic, loHarmonic, ifFrequency, loFrequency, rfFrequency;
};

TEST_F(ResultsFileTest, FileOfASearchByteForByte) {
    const std::string name = path("out.tsv");
    platform::SystemMedia media(paths);
    ResultsFile results(console, media);
    results.openResults(name, Site::resultsCreate);
    writeHeadLines(results);
    const std::string heading = resultsHead();
    ASSERT_EQ(heading.size(), 26u);
    // Read while the results file is still open, so bytes held back in the process until the close
    // would be missing here.
    EXPECT_EQ(readFile(name), heading) << "each piece is on disk when its write returns";

    // The values agree with each other: -2 * 100 + 1 * 1000 = 800.
    const Hit hit{-2, 1, 100, 1000, 800};
    writeHitLine(results, hit);
    results.closeResults(Site::resultsClose);
    ASSERT_EQ(hitLineOf(hit).size(), 29u);
    EXPECT_EQ(readFile(name), heading + hitLineOf(hit))
        << "no end-of-file mark, nothing added at close";
}

TEST_F(ResultsFileTest, CreatedUnderTheNameAsTypedReplacingAnOldFile) {
    std::ofstream(path("res.txt")) << "old results";
    platform::SystemMedia media(paths);
    ResultsFile results(console, media);
    results.openResults(path("res.txt"), Site::resultsCreate);
    // The old text is gone as soon as the open returns, before anything is written.
    EXPECT_EQ(fs::file_size(folder / "res.txt"), 0u);
    EXPECT_FALSE(fs::exists(folder / "RES.TXT"));
    results.closeResults(Site::resultsClose);

    // Names the system reserves elsewhere for devices are ordinary names here.
    for (const char* name : {"LPT1", "PRN", "nul", "COM1"}) {
        results.openResults(path(name), Site::resultsCreate);
        results.closeResults(Site::resultsClose);
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
}

TEST_F(ResultsFileTest, NameKeepsItsFirst255Characters) {
    const std::string prefix = path("");
    // With a prefix of at most 199 characters, at least 56 of the n's fall within the first 255,
    // so the cut lands inside the file's own name and not in the folder's.
    ASSERT_LT(prefix.size(), 200u);
    const std::string longName = prefix + std::string(300, 'n');
    platform::SystemMedia media(paths);
    ResultsFile results(console, media);
    results.openResults(longName, Site::resultsCreate);
    results.closeResults(Site::resultsClose);
    EXPECT_TRUE(fs::exists(longName.substr(0, 255)));
    // A cut one character later would have created this name instead.
    EXPECT_FALSE(fs::exists(longName.substr(0, 256)));
}

// A missing folder and a plain file used as a folder both count as path not found (76), while an
// existing folder given as the file is access denied (75). After each refusal the results file
// must still be closed.
TEST_F(ResultsFileTest, CreationFaults) {
    std::ofstream(path("plain")) << "x";
    const struct {
        const char* what;
        std::string name;
        std::uint16_t errorNumber;
    } cases[] = {
        {"empty name", "", 64},
        {"folder that does not exist", path("none/out.tsv"), 76},
        {"file used as a folder", path("plain/out.tsv"), 76},
        {"a folder as the name", folder.string(), 75},
    };
    for (const auto& c : cases) {
        platform::SystemMedia media(paths);
        ResultsFile results(console, media);
        expectFailure([&] { results.openResults(c.name, Site::resultsCreate); }, c.errorNumber,
                      Site::resultsCreate, c.what);
        EXPECT_FALSE(results.isOpen()) << c.what;
    }
}

// Root may write any file, so the read-only file is tried by an unprivileged child.
TEST_F(ResultsFileTest, ReadOnlyFileIsAccessDenied) {
    const std::string name = path("read-only.tsv");
    std::ofstream(name) << "keep";
    fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // mkdtemp makes the folder accessible to its owner only. Opening it to everyone lets the child
    // reach the file, so that the refusal comes from the file's own permissions.
    fs::permissions(folder, fs::perms::all);
    // Giving up root cannot be undone, so it is done in a child and the test process keeps its
    // rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Status
        // 200 marks a failed set-up, distinct from the 75 expected and from 0 for an open that
        // succeeded.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(200);
        platform::SystemMedia media(paths);
        ResultsFile results(console, media);
        const auto failure = failureOf([&] { results.openResults(name, Site::resultsCreate); });
        // _exit skips the destructors, so the child does not remove the scratch folder that the
        // parent still reads. An exit status holds 8 bits, enough for 75.
        _exit(failure ? errorNumberValue(failure->errorNumber) : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 75);
    // The open must be refused before the old contents are cut off.
    EXPECT_EQ(readFile(name), "keep");
}

TEST_F(ResultsFileTest, FullDeviceEndsTheRunAtTheWrite) {
    platform::SystemMedia media(paths);
    ResultsFile results(console, media);
    // This device opens normally and refuses each write for lack of space, so the error belongs to
    // the write's site and not to the open's.
    results.openResults("/dev/full", Site::resultsCreate);
    expectFailure([&] { results.writeText("\t", Site::headingSeparator1); }, 61,
                  Site::headingSeparator1, "write to /dev/full");
    // The failed write leaves the results file open: a closed one would answer 54 here instead of
    // 61.
    expectFailure([&] { results.endLine(Site::headingLineEnd); }, 61, Site::headingLineEnd,
                  "line end to /dev/full");
}

// A file size limit makes the disk full part-way through a piece: the bytes taken stay.
TEST_F(ResultsFileTest, FullDiskKeepsTheBytesTakenBeforeIt) {
    const std::string name = path("limited.tsv");
    platform::SystemMedia media(paths);
    ResultsFile results(console, media);
    results.openResults(name, Site::resultsCreate);
    results.writeText("first ", Site::headingMIf);

    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    struct sigaction ignore {};
    struct sigaction previousAction {};
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write return an error that can become error 61.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previousAction);
    rlimit limit = previous;
    // 6 bytes are already in the file, so a limit of 10 leaves room for 4 of the 6 in "second":
    // "seco" is kept and "nd" fails. Only the soft limit is lowered, so that it can be raised
    // again without privileges.
    limit.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &limit);
    // failureOf catches the failure, so the limit and the signal action are put back before any
    // check can leave the test.
    const auto failure = failureOf([&] { results.writeText("second", Site::headingNLo); });
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &previousAction, nullptr);

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(errorNumberValue(failure->errorNumber), 61);
    EXPECT_EQ(siteNumber(failure->site), siteNumber(Site::headingNLo));
    EXPECT_EQ(readFile(name), "first seco");
}

TEST_F(ResultsFileTest, StateMachine) {
    platform::SystemMedia media(paths);
    ResultsFile results(console, media);
    results.closeResults(Site::resultsClose);  // closed: nothing happens
    EXPECT_FALSE(results.isOpen());
    expectFailure([&] { results.writeText("\t", Site::hitSeparator1); }, 54, Site::hitSeparator1,
                  "text while closed");
    expectFailure([&] { writeNumber(results, 1.0f, Site::hitIfHarmonic); }, 54, Site::hitIfHarmonic,
                  "number while closed");
    expectFailure([&] { results.endLine(Site::hitLineEnd); }, 54, Site::hitLineEnd,
                  "line end while closed");
    // The file is closed here, so 54 would be the answer if the state were tested first; 6 shows
    // that making the number's text comes before it.
    expectFailure([&] { writeNumber(results, std::nanf(""), Site::hitRfFrequency); }, 6,
                  Site::hitRfFrequency, "the number text is made before the open state is tested");

    results.openResults(path("a.tsv"), Site::resultsCreate);
    // The open state is tested before the new file is created, so b.tsv must not appear, and the
    // file already open stays usable.
    expectFailure([&] { results.openResults(path("b.tsv"), Site::resultsCreate); }, 55,
                  Site::resultsCreate, "second open of a disk file");
    expectFailure([&] { results.openResults("NULL:", Site::resultsCreate); }, 55,
                  Site::resultsCreate, "second open of a device");
    EXPECT_FALSE(fs::exists(folder / "b.tsv"));
    expectFailure(
        [&] {
            writeNumber(results, std::numeric_limits<Single>::infinity(), Site::hitRfFrequency);
        },
        6, Site::hitRfFrequency, "infinity has no number text");
    results.writeText("still open", Site::headingMIf);
    results.closeResults(Site::resultsClose);
    // Neither the refused opens nor the number without a text left a byte in the file.
    EXPECT_EQ(readFile(path("a.tsv")), "still open");
}

// ---- The keyboard, the screen and the null device ----

TEST_F(ResultsFileTest, KeyboardOpensAndRefusesItsFirstPiece) {
    platform::SystemMedia media(paths);
    ResultsFile results(console, media);
    // The open is accepted and isOpen says so, yet each write then gets 54, the same number as
    // writing while closed. The device name is matched without regard to case.
    results.openResults("kybd:", Site::resultsCreate);
    EXPECT_TRUE(results.isOpen());
    expectFailure([&] { results.writeText("\t", Site::headingSeparator1); }, 54,
                  Site::headingSeparator1, "piece to the keyboard");
    expectFailure([&] { results.endLine(Site::headingLineEnd); }, 54, Site::headingLineEnd,
                  "line end to the keyboard");
}

TEST_F(ResultsFileTest, NullDeviceDropsEverythingAndCreatesNoFile) {
    const fs::path previous = fs::current_path();
    // A device name mistaken for a file name would be created in the current folder, so the test
    // works inside the empty scratch folder. The old folder is restored before the checks.
    fs::current_path(folder);
    platform::SystemMedia media(paths);
    ResultsFile results(console, media);
    for (const char* name : {"NULL:", "null:anything.tsv"}) {
        results.openResults(name, Site::resultsCreate);
        writeHeadLines(results);
        results.closeResults(Site::resultsClose);
    }
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(console.screen().cursorRow(), 1) << "nothing reaches the screen";
}

TEST_F(ResultsFileTest, ScreenDeviceWritesUnderTheLineFitRule) {
    platform::SystemMedia media(paths);
    ResultsFile results(console, media);
    results.openResults("Scrn:", Site::resultsCreate);
    writeHeadLines(results);
    results.writeText(std::string(75, 'x'), Site::hitSeparator1);
    // 75 + 6 = 81 is more than the 80 columns, so the whole piece moves to the next row and is not
    // split at the edge.
    results.writeText("123456", Site::hitSeparator2);  // does not fit after 75: next row
    results.closeResults(Site::resultsClose);
    // The heading's five tabs move to columns 8, 16, 24, 32 and 40, and "RF" ends at 42. The
    // head's second line shows as the blank row 2.
    EXPECT_EQ(rowText(console.screen(), 1).substr(0, 42),
              "        M(IF)   N(LO)   IF      LO      RF");
    EXPECT_EQ(rowText(console.screen(), 2), std::string(80, ' '));
    EXPECT_EQ(rowText(console.screen(), 3), std::string(75, 'x') + std::string(5, ' '));
    EXPECT_EQ(rowText(console.screen(), 4).substr(0, 7), "123456 ");
}

// ---- Printers ----

TEST_F(ResultsFileTest, PrinterRuleWithTheColumnKeptAcrossSearches) {
    // Ordinary files stand at the printers' paths, so what was sent can be read back.
    std::ofstream(path("lp0"));
    std::ofstream(path("lp1"));
    const std::string eighty(80, 'e');
    platform::SystemMedia media(paths);
    ResultsFile results(console, media);

    // Leaves the printer at column 3. The column outlives the close, which the next search's 77
    // characters depend on.
    results.openResults("LPT1:", Site::resultsCreate);
    results.writeText("abc", Site::hitSeparator1);
    results.closeResults(Site::resultsClose);
    EXPECT_EQ(readFile(path("lp0")), "abc") << "closing sends nothing";

    results.openResults("lpt1:ignored", Site::resultsCreate);
    results.writeText(std::string(77, 'f'), Site::hitSeparator1);  // 3 + 77 = 80 fits
    // The f's filled the line to 80, which sent a line end by itself, so "g" starts at column 0
    // and leaves the printer at column 1.
    results.writeText("g", Site::hitSeparator2);
    results.writeText(std::string(80, 'h'), Site::hitSeparator3);  // 1 + 80 does not
    results.endLine(Site::hitLineEnd);
    // The h's fill their line and get an automatic line end, then endLine adds another. 81
    // characters do not fit even at column 0, so a third comes before the i's. After 80 of them
    // the line is full again, and the last "i" stands alone until endLine.
    results.writeText(std::string(81, 'i'), Site::hitSeparator4);  // more than a line at 0
    results.endLine(Site::hitLineEnd);
    results.closeResults(Site::resultsClose);
    EXPECT_EQ(readFile(path("lp0")), "abc" + std::string(77, 'f') + "\r\n" + "g" + "\r\n" +
                                         std::string(80, 'h') + "\r\n" + "\r\n" + "\r\n" +
                                         std::string(80, 'i') + "\r\n" + "i" + "\r\n");

    // Printer 2 keeps its own column.
    results.openResults("LPT1:", Site::resultsCreate);
    // Puts printer 1 at column 3 again. If printer 2 shared that column, 3 + 80 would not fit and
    // its output would begin with a line end.
    results.writeText("abc", Site::hitSeparator1);
    results.closeResults(Site::resultsClose);
    results.openResults("LPT2:", Site::resultsCreate);
    results.writeText(eighty, Site::hitSeparator1);
    results.closeResults(Site::resultsClose);
    EXPECT_EQ(readFile(path("lp1")), eighty + "\r\n");
}

TEST_F(ResultsFileTest, PrinterThatDoesNotAnswerIsATimeOut) {
    // An ordinary open for writing would wait here for a reader. The results file has to report
    // the time-out (24) instead of hanging, just as it does for a missing printer.
    ASSERT_EQ(mkfifo(path("lp1").c_str(), 0600), 0);  // nobody reads it
    const struct {
        const char* what;
        const char* name;
    } cases[] = {{"missing printer", "LPT1:"}, {"FIFO without a reader", "LPT2:"}};
    for (const auto& c : cases) {
        platform::SystemMedia media(paths);
        ResultsFile results(console, media);
        expectFailure([&] { results.openResults(c.name, Site::resultsCreate); }, 24,
                      Site::resultsCreate, c.what);
        EXPECT_FALSE(results.isOpen()) << c.what;
    }
}

TEST_F(ResultsFileTest, PrinterWhoseReaderLeavesIsATimeOut) {
    struct sigaction ignore {};
    struct sigaction previous {};
    // Writing to a FIFO without a reader raises SIGPIPE, which by default ends the process.
    // Ignored, it lets the write fail so that it can be reported as error 24.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    ASSERT_EQ(mkfifo(path("lp0").c_str(), 0600), 0);
    // The reader comes first, because the printer's open needs one to be there. O_NONBLOCK lets
    // this open return although there is no writer yet.
    const int reader = open(path("lp0").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    platform::SystemMedia media(paths);
    ResultsFile results(console, media);
    results.openResults("LPT1:", Site::resultsCreate);
    results.writeText("ok", Site::hitSeparator1);
    char received[2] = {};
    // The first piece arrives, so the printer was working until its reader closed.
    EXPECT_EQ(read(reader, received, 2), 2);
    close(reader);
    expectFailure([&] { results.writeText("lost", Site::hitSeparator2); }, 24, Site::hitSeparator2,
                  "reader gone");
    sigaction(SIGPIPE, &previous, nullptr);
}

// ---- Serial ports ----

class SerialPortTest : public ResultsFileTest {
protected:
    void SetUp() override {
        char name[PATH_MAX];
        // The follower is the device the port's path will name. The test keeps its own descriptor
        // on it, so the line stays up after the results file closes the port and the controller
        // can still read what was sent.
        ASSERT_EQ(openpty(&controller, &follower, name, nullptr, nullptr), 0);
        // Index 1 is COM2. The path must be set before a test builds its media.
        paths.serialPorts[1] = name;
    }
    void TearDown() override {
        close(follower);
        close(controller);
    }

    // What has arrived at the far end of the line.
    std::string arrived() const {
        std::string bytes;
        char buffer[256];
        // Without blocking, the read fails once nothing is left, which ends the loop. The old
        // flags are then restored. Each call empties the line, so the next case starts with
        // nothing waiting.
        const int flags = fcntl(controller, F_GETFL);
        fcntl(controller, F_SETFL, flags | O_NONBLOCK);
        ssize_t count;
        while ((count = read(controller, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        }
        fcntl(controller, F_SETFL, flags);
        return bytes;
    }

    // -1 is no descriptor, so if openpty fails the closes in TearDown have nothing to close.
    int controller = -1;
    int follower = -1;
};

// A serial port ends a line with CR, and with CR LF when the settings say LF.
TEST_F(SerialPortTest, CharactersAndLineEndsThatArrive) {
    // Built from the bare line texts, because the line end is what differs between the cases.
    const std::string heading = core::headingLine();
    const std::string loneSeparator(core::loneSeparatorLine);
    const struct {
        const char* name;
        std::optional<std::string> expected;
    } cases[] = {
        {"COM2:", heading + "\r" + loneSeparator + "\r"},
        {"com2:9600,n,8,1,lf", heading + "\r\n" + loneSeparator + "\r\n"},
        {"COM2:,,,,,LF", std::nullopt},  // refused: a fifth positional field
    };
    for (const auto& c : cases) {
        platform::SystemMedia media(paths);
        ResultsFile results(console, media);
        if (!c.expected) {
            expectFailure([&] { results.openResults(c.name, Site::resultsCreate); }, 64,
                          Site::resultsCreate, c.name);
            continue;
        }
        results.openResults(c.name, Site::resultsCreate);
        writeHeadLines(results);
        results.closeResults(Site::resultsClose);
        // A pseudo-terminal by default turns LF into CR LF, so CR LF would arrive as CR CR LF. The
        // exact match requires the port to pass the bytes unchanged.
        EXPECT_EQ(arrived(), *c.expected) << c.name;
    }
}

// Settings may be left out from the end or given in full. An unknown parity, 9 data bits, a speed
// of 1201, a space before the speed and an unknown keyword are each refused with 64, and the port
// is then not open.
TEST_F(SerialPortTest, SettingsAcceptedAndRefused) {
    const struct {
        const char* name;
        std::uint16_t errorNumber;  // 0: opens
    } cases[] = {
        {"COM2:", 0},        {"COM2:1200", 0},           {"COM2:1200,O,8,2,CS,DS,CD,RS,PE", 0},
        {"COM2:1200,X", 64}, {"COM2:1200,N,9", 64},      {"COM2:1201", 64},
        {"COM2: 1200", 64},  {"COM2:1200,N,8,1,XX", 64},
    };
    for (const auto& c : cases) {
        platform::SystemMedia media(paths);
        ResultsFile results(console, media);
        const auto failure = failureOf([&] { results.openResults(c.name, Site::resultsCreate); });
        EXPECT_EQ(failure ? errorNumberValue(failure->errorNumber) : 0, c.errorNumber) << c.name;
        EXPECT_EQ(results.isOpen(), c.errorNumber == 0) << c.name;
    }
}

TEST_F(SerialPortTest, PortThatDoesNotExist) {
    // This file can be opened, but it is not a terminal, so it has to be reported as 68 like a
    // missing node.
    std::ofstream(path("ttyS0")) << "not a port";
    const struct {
        const char* what;
        std::string path;
    } cases[] = {{"no device node", path("missing")}, {"not a terminal device", path("ttyS0")}};
    for (const auto& c : cases) {
        paths.serialPorts[0] = c.path;
        platform::SystemMedia media(paths);
        ResultsFile results(console, media);
        expectFailure([&] { results.openResults("COM1:9600", Site::resultsCreate); }, 68,
                      Site::resultsCreate, c.what);
        // The same unusable port with a wrong speed gives 64 and not 68, so the settings are
        // checked before the port is tried.
        expectFailure([&] { results.openResults("COM1:9601", Site::resultsCreate); }, 64,
                      Site::resultsCreate, std::string(c.what) + ", settings first");
    }
}

// ---- Requests that a stop cut short ----

// Media whose every request is cut short once, as by a SIGTSTP while it waits, before it is
// done: an open answers interrupted, a write takes its first two bytes (at most) and answers
// interrupted after them. Each interruption comes with the stop asked for at the terminal. The
// bytes the channel took are kept in the order taken.
class InterruptingMedia final : public ResultsMedia {
public:
    explicit InterruptingMedia(testing_support::FakeTerminal& terminal) : terminal_(terminal) {}

    // The three kinds of open share one answer, so a file, a printer and a serial port are
    // interrupted in the same way.
    OpenedChannel createFile(const std::string&) override { return answer(); }
    OpenedChannel openPrinter(std::size_t) override { return answer(); }
    OpenedChannel openSerialPort(std::size_t, const SerialSettings&) override { return answer(); }
    std::string printerName(std::size_t) const override { return "printer"; }
    std::string serialPortName(std::size_t) const override { return "serial port"; }

    // Collected here and not in the channel, so that the test can read it after the channel is
    // closed.
    std::string taken;
    int interruptions = 0;

private:
    class Channel final : public MediaChannel {
    public:
        explicit Channel(InterruptingMedia& media) : media_(media) {}
        MediaOutcome write(std::string_view bytes) override {
            // exchange returns the old value and flips the flag, so writes alternate: the first is
            // cut short, the second is taken whole, the third is cut short again.
            if (!std::exchange(cutShort_, !cutShort_)) {
                // A one-byte piece is taken completely and still answered as interrupted after 1,
                // so the caller must see that nothing is left to send again.
                const std::size_t count = std::min<std::size_t>(2, bytes.size());
                media_.taken += bytes.substr(0, count);
                return media_.interrupted(count);
            }
            media_.taken += bytes;
            return MediaOutcome::done();
        }
        MediaOutcome close() noexcept override { return MediaOutcome::done(); }

    private:
        // The channel writes into its media, so the media must outlive it. The test declares the
        // media before the results file, which is therefore destroyed first.
        InterruptingMedia& media_;
        bool cutShort_ = false;
    };

    // The count and the stop request go together, which lets the test compare interruptions with
    // the stops the terminal saw.
    MediaOutcome interrupted(std::size_t bytesTaken) {
        ++interruptions;
        terminal_.jobControl = console::TerminalIo::JobControl::stopRequested;
        return MediaOutcome::interruptedAfter(bytesTaken);
    }

    OpenedChannel answer() {
        // Only the first open of a media is interrupted, and it hands over no channel; the
        // repeated open gets one.
        if (!std::exchange(opened_, true)) return {interrupted(0), nullptr};
        return {MediaOutcome::done(), std::make_unique<Channel>(*this)};
    }

    testing_support::FakeTerminal& terminal_;
    bool opened_ = false;
};

// Each request cut short stops the program and is then made again, a write from its first byte
// not taken: the file's bytes come out once each, in order, and an interrupted printer open is
// no printer that does not answer (error 24).
TEST(ResultsFileStops, ARequestCutShortStopsAndIsMadeAgainFromWhereItStopped) {
    const std::string head = resultsHead();
    std::string serialHead = head;
    // Without the LF setting a serial port ends lines with CR alone. Each pass removes the LF of
    // one CR LF, until none is left: the 26 bytes of the head become 24.
    for (std::size_t at; (at = serialHead.find("\r\n")) != std::string::npos;) {
        serialHead.erase(at + 1, 1);
    }
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {{"out.txt", head}, {"LPT1:", head}, {"COM1:", serialHead}};
    for (const auto& c : cases) {
        testing_support::FakeTerminal terminal;
        Console console(&terminal);
        console.setDisplayMode(9);
        InterruptingMedia media(terminal);
        ResultsFile results(console, media);
        const auto failure = failureOf([&] {
            results.openResults(c.name, Site::resultsCreate);
            writeHeadLines(results);
            results.closeResults(Site::resultsClose);
        });
        // The message is evaluated only when the check fails, that is when there is a failure to
        // take the number from.
        EXPECT_FALSE(failure) << c.name << ": error " << errorNumberValue(failure->errorNumber);
        EXPECT_EQ(media.taken, c.expected) << c.name;
        // The open accounts for one interruption, so more than one means that a write was cut
        // short too.
        EXPECT_GT(media.interruptions, 1) << c.name;
        // Equal counts rule out both an interruption passed over without a stop and a stop made
        // twice for one request.
        EXPECT_EQ(terminal.stops, media.interruptions) << c.name << ": a stop for each";
        EXPECT_FALSE(terminal.givenBack) << c.name << ": the terminal taken again";
    }
}

}  // namespace
}  // namespace results
