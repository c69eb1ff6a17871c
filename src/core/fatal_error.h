// How a failing request ends the run: it hands its error number and the number of its site to
// fatalError. Inside the program that hand-over travels as an exception up to the entry point
// (main.cpp), so that every destructor on the way runs and the terminal is always given back.
#pragma once

#include "core/error_numbers.h"
#include "core/request_sites.h"

namespace core {

struct FatalError {
    ErrorNumber errorNumber;
    Site site;
};

[[noreturn]] inline void fail(ErrorNumber errorNumber, Site site) {
    throw FatalError{errorNumber, site};
}

}  // namespace core
