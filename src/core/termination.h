// How a run ends when it is asked to from outside (on Linux, a signal whose default is to end
// the process): thrown where the platform notices the request, through every layer on the way,
// and caught only by the entry point, which gives the terminal back and ends with the status.
#pragma once

namespace core {

struct TerminationRequested {
    int exitStatus;
};

}  // namespace core
