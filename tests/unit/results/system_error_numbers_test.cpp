/*
 * Pins the error number each failure ends up with, at three entry points: an errno value taken
 * through the platform's mapping, a raw code looked up in one of the two tables, and a
 * MediaOutcome. The expected values are written as plain numbers and compared through
 * errorNumberValue, so renumbering an enumerator shows up here as well.
 */
#include "results/system_error_numbers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>

#include "linux/system_failures.h"

namespace results {
namespace {

using core::ErrorNumber;
using core::errorNumberValue;

// Every Linux failure the results file can meet, through both steps: errno to code (the
// platform's), code to error number.
TEST(SystemErrorNumbers, FromErrno) {
    // ENOENT expects 76, while code 2 of the os table gives 53 in the next test, so the errno step
    // does not simply lead to that entry.
    const struct {
        const char* name;
        int errorValue;
        std::uint16_t errorNumber;
    } cases[] = {
        {"ENOENT", ENOENT, 76},   {"ENOTDIR", ENOTDIR, 76}, {"ENAMETOOLONG", ENAMETOOLONG, 76},
        {"ELOOP", ELOOP, 76},     {"EMFILE", EMFILE, 67},   {"ENFILE", ENFILE, 67},
        {"EACCES", EACCES, 75},   {"EPERM", EPERM, 75},     {"EISDIR", EISDIR, 75},
        {"ETXTBSY", ETXTBSY, 75}, {"ENOMEM", ENOMEM, 7},    {"EROFS", EROFS, 70},
        {"ENXIO", ENXIO, 71},     {"ENODEV", ENODEV, 71},   {"EIO", EIO, 72},
        {"EPIPE", EPIPE, 72},     {"EINVAL", EINVAL, 51},   {"EBADF", EBADF, 51},
        {"EAGAIN", EAGAIN, 51},   {"EEXIST", EEXIST, 51},
    };
    for (const auto& c : cases) {
        const SystemFailure failure = platform::systemFailureOf(c.errorValue);
        EXPECT_EQ(errorNumberValue(errorNumberOf(failure)), c.errorNumber) << c.name;
    }
}

// The table entries no Linux failure reaches, and the edges of both tables.
TEST(SystemErrorNumbers, CodesBeyondTheErrnoMapping) {
    // The function pointer lets rows for both tables share one loop. In the last row 16 + 9 is 25,
    // binary 11001, whose low four bits are 9, so it must give the same 27 as code 9.
    const struct {
        const char* table;
        ErrorNumber (*lookUp)(std::uint8_t);
        std::uint8_t code;
        std::uint16_t errorNumber;
    } cases[] = {
        {"os", osErrorNumber, 0, 51},
        {"os", osErrorNumber, 2, 53},
        {"os", osErrorNumber, 15, 53},
        {"os", osErrorNumber, 16, 75},
        {"os", osErrorNumber, 17, 74},
        {"os", osErrorNumber, 18, 53},
        {"os", osErrorNumber, 19, 51},
        {"os", osErrorNumber, 255, 51},
        {"critical", criticalErrorNumber, 1, 57},
        {"critical", criticalErrorNumber, 3, 51},
        {"critical", criticalErrorNumber, 9, 27},
        {"critical", criticalErrorNumber, 12, 57},
        {"critical", criticalErrorNumber, 15, 51},
        {"critical, only the low four bits count", criticalErrorNumber, 16 + 9, 27},
    };
    for (const auto& c : cases) {
        // The code is widened to int for the message, because a std::uint8_t would be streamed as
        // a character.
        EXPECT_EQ(errorNumberValue(c.lookUp(c.code)), c.errorNumber)
            << c.table << " code " << int{c.code};
    }
}

// What the media say happened, before any table: each status has its own number, and a failure
// its cause's; a request done or interrupted (0 here) has none.
TEST(SystemErrorNumbers, FromTheMediasOutcome) {
    using Status = MediaOutcome::Status;
    // The same cause code 5 gives 75 from the osError table and 51 from the deviceFailure table,
    // so the table has to travel with the code. Code 0 of deviceFailure is a real entry, 70, and
    // does not mean that there was no failure.
    const struct {
        MediaOutcome outcome;
        std::uint16_t errorNumber;
    } cases[] = {
        {MediaOutcome::done(), 0},
        {MediaOutcome::interruptedAfter(0), 0},
        {MediaOutcome::interruptedAfter(3), 0},
        {MediaOutcome::of(Status::diskFull), 61},
        {MediaOutcome::of(Status::missing), 68},
        {MediaOutcome::of(Status::busy), 55},
        {MediaOutcome::of(Status::notAnswering), 24},
        {MediaOutcome::of(Status::outOfPaper), 27},
        {MediaOutcome::of(Status::deviceError), 57},
        {MediaOutcome::failedWith({SystemFailure::Table::osError, 5}), 75},
        {MediaOutcome::failedWith({SystemFailure::Table::deviceFailure, 5}), 51},
        {MediaOutcome::failedWith({SystemFailure::Table::deviceFailure, 0}), 70},
    };
    for (const auto& c : cases) {
        const auto number = errorNumberOf(c.outcome);
        // The optional is dereferenced only when it holds a number; an empty one becomes 0, which
        // no failing row expects.
        EXPECT_EQ(number ? errorNumberValue(*number) : 0, c.errorNumber)
            << "status " << int(c.outcome.status) << ", code " << int(c.outcome.cause.code);
    }
}

}  // namespace
}  // namespace results
