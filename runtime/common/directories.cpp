// Directory creation, the write probe, and telling the current directory by any name.
#include "runtime/common/directories.h"
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include "runtime/common/message.h"

int32_t make_directories(const char *path, char *message, size_t size) {
    char partial[4096];
    if (snprintf(partial, sizeof partial, "%s", path) >= static_cast<int>(sizeof partial))
        return fail(
            message, size, "cannot create %.200s...: the path is longer than %zu characters", path, sizeof partial - 1);
    if (partial[0] == '\0')
        return fail(message, size, "cannot create a directory with an empty name");
    for (char *p = partial + 1;; ++p) {
        const char c = *p;
        if (c != '/' && c != '\0')
            continue;
        *p = '\0';
        struct stat st;
        if (stat(partial, &st) != 0) {
            if (mkdir(partial, 0755) != 0 && errno != EEXIST)
                return fail(message, size, "cannot create %s: %s", partial, strerror(errno));
        } else if (!S_ISDIR(st.st_mode)) {
            return fail(message, size, "%s is not a directory", partial);
        }
        *p = c;
        if (c == '\0')
            return 1;
    }
}

int32_t probe_writable(const char *dir, char *message, size_t size) {
    char probe[4200];
    if (snprintf(probe, sizeof probe, "%s/.talven-write-test.%ld", dir, static_cast<long>(getpid())) >=
        static_cast<int>(sizeof probe))
        return fail(message, size, "cannot write in %.200s...: the path is too long", dir);
    const int fd = open(probe, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(message, size, "cannot write in %s: %s", dir, strerror(errno));
    // A full disk refuses the data, not the name: a save's worth of bytes is written and its blocks
    // reserved, which a full disk refuses at once (a sync would prove the same at the cost of a
    // wait for the disk on every start).
    char bytes[320] = {};
    int32_t ok = write(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
    int error = ok ? 0 : errno;
    if (ok && (error = posix_fallocate(fd, 0, sizeof bytes)) != 0 && error != EOPNOTSUPP && error != EINVAL) {
        ok = 0;
    }
    error = ok ? 0 : error;
    ok = close(fd) == 0 && ok;
    unlink(probe);
    if (!ok)
        return fail(message, size, "cannot write in %s: %s", dir, strerror(error ? error : EIO));
    return 1;
}

int32_t is_current_directory(const char *path) {
    struct stat a, b;
    return stat(path, &a) == 0 && stat(".", &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
