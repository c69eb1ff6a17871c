/*
 * Checks the serial port without hardware: it is opened by path on a pseudo-terminal, the mode it
 * set is read back through a second descriptor, and a byte sent is read at the controlling end.
 * Paths that are no terminal must be reported as missing.
 */
#include "linux/devices.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

using results::MediaOutcome;
using results::Parity;
using results::SerialSettings;

// A pseudo-terminal keeps what it is given except the character size and the parity enable,
// which its driver forces to 8 bits without parity; the rest of the mode is checked there.
class PseudoTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        char name[PATH_MAX];
        // If this fails, the test body is skipped but TearDown still runs; closing the initial -1
        // then merely returns an error.
        ASSERT_EQ(openpty(&controller_, &follower_, name, nullptr, nullptr), 0);
        path_ = name;
    }
    void TearDown() override {
        close(follower_);
        close(controller_);
    }

    // The mode belongs to the terminal, not to a descriptor, so follower_ shows what the port set
    // through its own.
    termios portMode() const {
        termios mode{};
        tcgetattr(follower_, &mode);
        return mode;
    }

    int controller_ = -1;
    // Held open for the whole test, so the terminal keeps an open follower end even after the port
    // is closed.
    int follower_ = -1;
    std::string path_;
};

TEST_F(PseudoTerminal, OpenSetsTheLineUpForRawOutput) {
    SerialPort port;
    SerialSettings settings;
    settings.speed = 9600;
    settings.parity = Parity::odd;
    settings.dataBits = 8;
    settings.stopBits = 2;
    settings.ctsHandshake = true;
    ASSERT_EQ(port.open(path_, settings), MediaOutcome::done());

    const termios mode = portMode();
    EXPECT_EQ(cfgetospeed(&mode), B9600);
    // Both bits are masked, because PARODD means odd parity only while CMSPAR is clear; together
    // they mean mark.
    EXPECT_EQ(mode.c_cflag & (PARODD | CMSPAR), tcflag_t(PARODD));
    EXPECT_NE(mode.c_cflag & CSTOPB, 0u);
    EXPECT_NE(mode.c_cflag & CRTSCTS, 0u);
    EXPECT_NE(mode.c_cflag & CLOCAL, 0u) << "modem lines ignored without CD";
    EXPECT_EQ(mode.c_oflag & OPOST, 0u) << "a line end must leave as it was written";
    EXPECT_EQ(mode.c_lflag & (ICANON | ECHO), 0u);

    // Asserted, since the read below would wait without end if no byte had been sent.
    ASSERT_TRUE(port.send("A").ok());
    char received = 0;
    ASSERT_EQ(read(controller_, &received, 1), 1);
    EXPECT_EQ(received, 'A');
    EXPECT_TRUE(port.close().ok());
}

TEST_F(PseudoTerminal, MarkAndSpaceParityAndCarrierWatch) {
    SerialPort port;
    SerialSettings settings;
    settings.parity = Parity::mark;
    settings.requireCarrier = true;
    ASSERT_EQ(port.open(path_, settings), MediaOutcome::done());
    termios mode = portMode();
    EXPECT_EQ(mode.c_cflag & (PARODD | CMSPAR), tcflag_t(PARODD | CMSPAR));
    // CLOCAL must be clear for the carrier line to be heeded, the reverse of the test above.
    EXPECT_EQ(mode.c_cflag & CLOCAL, 0u);

    settings.parity = Parity::space;
    // Opened again without a close between: the new settings must replace the old, so CMSPAR stays
    // and PARODD goes.
    ASSERT_EQ(port.open(path_, settings), MediaOutcome::done());
    mode = portMode();
    EXPECT_EQ(mode.c_cflag & (PARODD | CMSPAR), tcflag_t(CMSPAR));
}

TEST(SerialPortOpen, WhatIsNoPortAtAll) {
    const std::string file =
        (std::filesystem::temp_directory_path() / "devices_test.plain").string();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is opened as a port. It exists and can be opened, yet must give the same outcome as a
    // missing node.
    std::ofstream(file) << "not a port";
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing node", "/dev/no-such-serial-port"},
        {"plain file", file},
    };
    for (const auto& c : cases) {
        SerialPort port;
        EXPECT_EQ(port.open(c.path, SerialSettings{}),
                  MediaOutcome::of(MediaOutcome::Status::missing))
            << c.name;
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace platform
