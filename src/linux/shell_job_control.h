// Job control left to the shell, for a program that does not hold the terminal: Ctrl-Z (SIGTSTP)
// stops it and SIGCONT continues it, as with any command.
#pragma once

namespace platform {

// Gives SIGTSTP and SIGCONT their default actions again, in place of what installSignalHandlers()
// sets up for a program that must give its terminal back before it stops: the SIGTSTP kept
// pending and watched, and the SIGCONT handler.
void leaveJobControlToTheShell();

}  // namespace platform
