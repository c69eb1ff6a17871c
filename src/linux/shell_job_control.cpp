/*
 * Puts SIGTSTP and SIGCONT back to their default actions; call it after installSignalHandlers(),
 * whose first run would install its own again.
 */
#include "linux/shell_job_control.h"

#include <signal.h>

#include <initializer_list>

#include "linux/signals.h"

namespace platform {

void leaveJobControlToTheShell() {
    leaveStopsToTheKernel();
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    for (const int signalNumber : {SIGTSTP, SIGCONT}) {
        ::sigaction(signalNumber, &defaultAction, nullptr);
    }
}

}  // namespace platform
