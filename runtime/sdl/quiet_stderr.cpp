// Standard error set aside with dup and dup2 around the calls that look for devices.
#include "runtime/sdl/quiet_stderr.h"
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

void quiet_begin(QuietStderr *q) {
    fflush(stderr);
    q->saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (q->saved < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
        if (q->saved >= 0)
            close(q->saved);
        q->saved = -1;
    }
    if (null >= 0)
        close(null);
}

void quiet_end(QuietStderr *q) {
    if (q->saved < 0)
        return;
    fflush(stderr);
    dup2(q->saved, STDERR_FILENO);
    close(q->saved);
    q->saved = -1;
}
