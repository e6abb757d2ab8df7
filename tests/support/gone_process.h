// The id of a process that has ended and been reaped: a program "killed" for tests of what it left.
#pragma once
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Forks a child that exits at once and waits for it; its id then names no living process (until
// the system hands the number out again, which it does not do at once). -1 when fork fails.
inline pid_t gone_process_id(void) {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    if (pid < 0 || waitpid(pid, nullptr, 0) != pid)
        return -1;
    return pid;
}
