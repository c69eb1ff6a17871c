// How a failing request ends the run: it hands its error number and the number of its site to
// fatalError. Inside the program that hand-over travels as an exception up to the main flow, so
// that every destructor on the way runs and the terminal is always given back.
#pragma once

#include <cstdint>

namespace textio {

enum class Site : std::uint16_t;

struct FatalError {
    std::uint16_t errorNumber;
    Site site;
};

[[noreturn]] inline void fail(std::uint16_t errorNumber, Site site) {
    throw FatalError{errorNumber, site};
}

}  // namespace textio
