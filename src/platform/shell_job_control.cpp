/*
 * Puts SIGTSTP and SIGCONT back to their default actions; a first installSignalHandlers() call
 * made after this would set its handlers again.
 */
#include "platform/shell_job_control.h"

#include <signal.h>

#include <initializer_list>

namespace platform {

void leaveJobControlToTheShell() {
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    for (const int signalNumber : {SIGTSTP, SIGCONT}) {
        ::sigaction(signalNumber, &defaultAction, nullptr);
    }
}

}  // namespace platform
