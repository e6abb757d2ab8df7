// Reading a file the user names, whole, with the checks every reader makes.
#include "runtime/common/whole_file.h"
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include "runtime/common/message.h"

// Reads a whole file, or standard input when the rules allow it, into memory under a byte limit. A
// path is opened first and then judged through its descriptor: a regular file, no larger than the
// limit. read_all then collects the bytes and reports how it stopped, which read_whole_file turns
// into a message or a result. The bytes gather in a local vector that is moved to the caller's
// only at the end, so no failure disturbs what the caller held.
enum ReadAll { READ_ALL_ERROR, READ_ALL_TOO_LARGE, READ_ALL_DONE };

// Reads from fd until the end, or stops once more than limit bytes came.
static ReadAll read_all(int fd, size_t limit, std::vector<uint8_t> *out) {
    out->clear();
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        // A signal that arrives before any byte came is no failure; the read is simply tried
        // again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return READ_ALL_ERROR;
        if (got == 0)
            return READ_ALL_DONE;
        // Tested before the chunk is added, so out never holds more than limit: with a limit of
        // 10, 8 bytes held and 4 more come to 12 and are refused, while exactly 10 pass.
        if (out->size() + static_cast<size_t>(got) > limit)
            return READ_ALL_TOO_LARGE;
        out->insert(out->end(), chunk, chunk + got);
    }
}

static int32_t too_large(const char *what, const char *path, size_t limit, char *message, size_t size) {
    return fail(message, size, "%s %s is larger than the %zu bytes it may have", what, path, limit);
}

int32_t read_whole_file(const char *path, const char *what, const WholeFileRules &rules, std::vector<uint8_t> *bytes,
                        char *message, size_t size) {
    std::vector<uint8_t> data;
    if (rules.allow_stdin && strcmp(path, "-") == 0) {
        switch (read_all(STDIN_FILENO, rules.limit, &data)) {
        case READ_ALL_ERROR:
            return fail(message, size, "cannot read %s from standard input: %s", what, strerror(errno));
        // The words stand in the path's place in the message.
        case READ_ALL_TOO_LARGE: return too_large(what, "on standard input", rules.limit, message, size);
        case READ_ALL_DONE: break;
        }
        *bytes = std::move(data);
        return WHOLE_FILE_READ;
    }
    // Without O_NONBLOCK, opening a pipe nobody writes to would wait here, before fstat could
    // refuse it.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT && rules.allow_missing)
            return WHOLE_FILE_MISSING;
        return fail(message, size, "cannot read %s %s: %s", what, path, strerror(errno));
    }
    struct stat st = {};
    // Asking the descriptor rather than the path judges the very file that will be read, even if
    // the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int32_t is_dir = S_ISDIR(st.st_mode);
        close(fd);
        return fail(message,
                    size,
                    "cannot read %s %s: %s",
                    what,
                    path,
                    is_dir ? "it is a directory" : "it is not a regular file");
    }
    if (static_cast<uint64_t>(st.st_size) > rules.limit) {
        close(fd);
        return too_large(what, path, rules.limit, message, size);
    }
    // A regular file never blocks; the size is checked again as it is read, in case it grows.
    const ReadAll got = read_all(fd, rules.limit, &data);
    // Kept before close, which may overwrite errno.
    const int error = errno;
    close(fd);
    switch (got) {
    case READ_ALL_ERROR: return fail(message, size, "cannot read %s %s: %s", what, path, strerror(error));
    case READ_ALL_TOO_LARGE: return too_large(what, path, rules.limit, message, size);
    case READ_ALL_DONE: break;
    }
    *bytes = std::move(data);
    return WHOLE_FILE_READ;
}
