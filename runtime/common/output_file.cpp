// Outputs written beside their target and renamed into place.
#include "runtime/common/output_file.h"
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include "game/save/stale_temps.h"
#include "runtime/common/message.h"

// Names tried for the temporary file before giving up.
constexpr int32_t OUTPUT_NAME_TRIES = 64;

// 1 when path names nothing or a regular file; else 0 with the reason.
static int32_t replaceable(const char *path, char *message, size_t size) {
    // lstat looks at a link itself, so a link is refused even when it leads to a regular file; the
    // rename would replace the link, not what it points to.
    struct stat st;
    if (lstat(path, &st) != 0) {
        if (errno == ENOENT)
            return 1;
        return fail(message, size, "cannot write %s: %s", path, strerror(errno));
    }
    if (S_ISREG(st.st_mode))
        return 1;
    return fail(message,
                size,
                "cannot write %s: it is %s, not a regular file, and is left alone",
                path,
                S_ISDIR(st.st_mode)   ? "a directory"
                : S_ISLNK(st.st_mode) ? "a link"
                                      : "a device or pipe");
}

// The directory part of path ("." for a bare name) into dir[size].
static int32_t directory_of(const char *path, char *dir, size_t size) {
    const char *slash = strrchr(path, '/');
    if (!slash)
        return snprintf(dir, size, ".") < static_cast<int>(size);
    // "a/b/c" gives "a/b", while "/c" keeps its slash and gives "/" instead of an empty name.
    const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
    if (length >= size)
        return 0;
    memcpy(dir, path, length);
    dir[length] = '\0';
    return 1;
}

int32_t output_open(OutputFile *out, const char *path, char *message, size_t size) {
    out->file = nullptr;
    out->temp[0] = '\0'; // set only while a temporary file of ours stands there
    if (snprintf(out->path, sizeof out->path, "%s", path) >= static_cast<int>(sizeof out->path))
        return fail(message, size, "cannot write %.200s...: the path is too long", path);
    if (!replaceable(path, message, size))
        return 0;
    char dir[4096];
    directory_of(path, dir, sizeof dir);
    const char *slash = strrchr(path, '/');
    const char *base = slash ? slash + 1 : path;
    // What a killed run of any program left beside this target goes first: a partial GIF can be large.
    char prefix[4200];
    snprintf(prefix, sizeof prefix, ".%s.", base);
    remove_stale_temps(dir, prefix);
    // The temporary file stands in the target's own directory because rename and link cannot cross
    // file systems. For "out/a.wav" and process 123 the first name tried is
    // "out/.a.wav.123-0.tmp".
    for (int32_t n = 0; n < OUTPUT_NAME_TRIES; ++n) {
        if (snprintf(out->temp,
                     sizeof out->temp,
                     "%s/.%s.%ld-%d.tmp",
                     dir,
                     base,
                     static_cast<long>(getpid()),
                     static_cast<int>(n)) >= static_cast<int>(sizeof out->temp))
            return fail(message, size, "cannot write %s: the path is too long", path);
        // O_EXCL refuses a name that already exists, so no other file is opened or cut short; the
        // loop then tries the next number. The mode, less the umask, becomes that of the finished
        // output.
        const int fd = open(out->temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            const int error = errno;
            out->temp[0] = '\0';
            return fail(message, size, "cannot write %s: %s", path, strerror(error));
        }
        out->file = fdopen(fd, "wb");
        if (out->file)
            return 1;
        // Saved at once, since close and unlink may overwrite errno.
        const int error = errno;
        close(fd);
        unlink(out->temp);
        out->temp[0] = '\0';
        return fail(message, size, "cannot write %s: %s", path, strerror(error));
    }
    // The last name tried belongs to some other file; left here, it would make output_abandon
    // delete that file.
    out->temp[0] = '\0';
    return fail(message, size, "cannot write %s: no free temporary name beside it", path);
}

// Flushes, syncs and closes the temporary file; 0 with a reason (the file removed) on a failure.
static int32_t finish_temp(OutputFile *out, char *message, size_t size) {
    // A null file means an earlier call has already finished it, which lets output_commit_new run
    // again with another path after OUTPUT_TAKEN.
    if (!out->file)
        return 1;
    // ferror also catches a write that failed earlier and went unnoticed by the caller.
    int32_t ok = fflush(out->file) == 0 && !ferror(out->file);
    int error = errno;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (ok && fsync(fileno(out->file)) != 0)
        ok = 0, error = errno;
    // Closed even after a failure, to release the handle; the first error is the one reported.
    if (fclose(out->file) != 0 && ok)
        ok = 0, error = errno;
    out->file = nullptr;
    if (!ok) {
        unlink(out->temp);
        out->temp[0] = '\0';
        return fail(message, size, "cannot write %s: %s", out->path, strerror(error));
    }
    return 1;
}

// The new name reaches the disk only with the directory's entry.
static void sync_directory_of(const char *path) {
    char dir[4096];
    if (directory_of(path, dir, sizeof dir)) {
        // Failures are passed over here: the output already stands under its final name.
        const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
    }
}

int32_t output_commit(OutputFile *out, char *message, size_t size) {
    if (!finish_temp(out, message, size))
        return 0;
    // Checked again: something else may have appeared at the path while the file was written.
    if (!replaceable(out->path, message, size)) {
        unlink(out->temp);
        out->temp[0] = '\0';
        return 0;
    }
    // rename swaps the name in one step, so a reader finds either the old file or the whole new
    // one.
    if (rename(out->temp, out->path) != 0) {
        const int error = errno;
        unlink(out->temp);
        out->temp[0] = '\0';
        return fail(message, size, "cannot write %s: %s", out->path, strerror(error));
    }
    out->temp[0] = '\0';
    sync_directory_of(out->path);
    return 1;
}

// Unlike output_commit, this never replaces a file: link fails when path already exists, with no
// gap between a check and the act.
int32_t output_commit_new(OutputFile *out, const char *path, char *message, size_t size) {
    if (!finish_temp(out, message, size))
        return 0;
    if (link(out->temp, path) != 0) {
        const int error = errno;
        // The finished temporary file is kept, so the caller can try another path without writing
        // the data again, or must call output_abandon.
        if (error == EEXIST)
            return OUTPUT_TAKEN;
        unlink(out->temp);
        out->temp[0] = '\0';
        return fail(message, size, "cannot write %s: %s", path, strerror(error));
    }
    // After the link the file has two names; removing the temporary one leaves the data under
    // path.
    unlink(out->temp);
    out->temp[0] = '\0';
    snprintf(out->path, sizeof out->path, "%s", path);
    sync_directory_of(path);
    return 1;
}

// Leaves the target alone and does nothing after a successful commit or a second call, as file and
// temp are then already cleared.
void output_abandon(OutputFile *out) {
    if (out->file)
        fclose(out->file);
    out->file = nullptr;
    if (out->temp[0] != '\0')
        unlink(out->temp);
    out->temp[0] = '\0';
}

int32_t output_write_whole(const char *path, const void *bytes, size_t count, char *message, size_t size) {
    OutputFile out;
    if (!output_open(&out, path, message, size))
        return 0;
    if (fwrite(bytes, 1, count, out.file) != count) {
        const int error = errno;
        output_abandon(&out);
        return fail(message, size, "cannot write %s: %s", path, strerror(error));
    }
    // No output_abandon is needed on failure, since output_commit removes the temporary file
    // itself.
    return output_commit(&out, message, size);
}
