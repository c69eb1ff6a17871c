// Runs a program as a job-control shell runs a job: in a process group of its own that is the
// terminal's foreground group, its parent outside that group in the same session, so that
// SIGTSTP of default action stops it. Unlike a shell it leaves the terminal to the job while the
// job is stopped, so a test continues it with SIGCONT alone. Ends with the job's exit status, or
// 128 + the signal that ended it.
// Usage: job_control_parent PROGRAM [ARGUMENT...]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: job_control_parent PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const pid_t job = ::fork();
    if (job < 0) return 127;
    if (job == 0) {
        // A process outside the foreground group that sets it gets SIGTTOU; ignored, it may.
        ::setpgid(0, 0);
        ::signal(SIGTTOU, SIG_IGN);
        ::tcsetpgrp(STDIN_FILENO, ::getpid());
        ::signal(SIGTTOU, SIG_DFL);
        ::execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    while (::waitpid(job, &status, 0) < 0) {
        if (errno != EINTR) return 127;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
