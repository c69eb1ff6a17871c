// Job control left to the shell, for a program that does not hold the terminal: Ctrl-Z (SIGTSTP)
// stops it and SIGCONT continues it, as with any command.
#pragma once

namespace platform {

// Gives SIGTSTP and SIGCONT their default actions again, in place of the handlers
// installSignalHandlers() sets for a program that must give its terminal back before it stops.
void leaveJobControlToTheShell();

}  // namespace platform
