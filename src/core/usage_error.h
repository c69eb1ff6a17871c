// A command line that cannot be followed, one type for every command-line program: the sentence
// naming the argument at fault and the usage shown under it, which the program prints on
// standard error before it ends with core::refusalStatus.
#pragma once

#include <string>

namespace core {

struct UsageError {
    std::string message;
    // Given by the parser of a whole command line; empty from a reader of one option's value,
    // whose parser gives it.
    std::string usage = {};
};

}  // namespace core
