// The exit statuses of every program, one declaration each: success, a failure reported with its
// cause, a refusal of what was asked (a usage error, bad input, a search that could never end),
// and the status a shell shows for a process a signal ended.
#pragma once

namespace core {

inline constexpr int successStatus = 0;
inline constexpr int failureStatus = 1;
inline constexpr int refusalStatus = 2;

// 128 + the signal's number; the Windows programs use the number of the signal that the same
// cause would raise on Linux.
constexpr int signalStatus(int signalNumber) { return 128 + signalNumber; }

}  // namespace core
