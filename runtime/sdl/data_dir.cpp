// Data directory rules: the XDG location, creating it, probing that it takes writes.
#include "runtime/sdl/data_dir.h"
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include "runtime/common/directories.h"

// Chooses the data directory, words the reason when none could be chosen, and makes a directory
// ready for use, either the lasting one or a scratch one. Paths are joined here whole or not at
// all: one that does not fit leaves an empty string and returns 0, so a cut path is never used.
static int32_t put_path(char *path, size_t size, const char *a, const char *b) {
    const int n = snprintf(path, size, "%s%s", a, b);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        if (size > 0)
            path[0] = '\0';
        return 0;
    }
    return 1;
}

int32_t resolve_data_dir(const char *override_dir, const char *xdg_data_home, const char *home, char *path,
                         size_t size) {
    // The first source given decides alone: an override that is too long fails rather than falling
    // through to XDG_DATA_HOME. An empty string counts as not given.
    if (override_dir && override_dir[0])
        return put_path(path, size, override_dir, "");
    // Relative values of XDG_DATA_HOME are to be ignored, as the base-directory rules say.
    if (xdg_data_home && xdg_data_home[0] == '/')
        return put_path(path, size, xdg_data_home, "/talven");
    if (home && home[0])
        return put_path(path, size, home, "/.local/share/talven");
    if (size > 0)
        path[0] = '\0';
    return 0;
}

void explain_no_data_dir(const char *override_dir, const char *xdg_data_home, const char *home, size_t size,
                         char *message, size_t message_size) {
    // Same tests in the same order as resolve_data_dir, so change both together. Meant for after
    // it has failed, since any source found here is reported as too long.
    const char *given = override_dir && override_dir[0]            ? "--data-dir"
                        : xdg_data_home && xdg_data_home[0] == '/' ? "$XDG_DATA_HOME/talven"
                        : home && home[0]                          ? "$HOME/.local/share/talven"
                                                                   : nullptr;
    if (given) {
        // One byte goes to the terminator: a buffer of 4096 holds 4095 characters. A size of 0
        // would wrap.
        snprintf(message,
                 message_size,
                 "the data directory (%s) is longer than the %zu characters a path may have",
                 given,
                 size - 1);
    } else {
        snprintf(message, message_size, "no data directory (neither HOME nor XDG_DATA_HOME is set)");
    }
}

int32_t prepare_data_dir(const char *path, char *message, size_t size) {
    if (!path || !path[0]) {
        snprintf(message, size, "no data directory (neither HOME nor XDG_DATA_HOME is set)");
        return 0;
    }
    return make_directories(path, message, size) && probe_writable(path, message, size);
}

int32_t make_scratch_dir(char *path, size_t size) {
    const char *tmp = getenv("TMPDIR");
    if (!tmp || tmp[0] != '/')
        tmp = "/tmp";
    if (!put_path(path, size, tmp, "/talven-XXXXXX"))
        return 0;
    // mkdtemp fills in the X's in place, so path holds the real name only after success; on
    // failure the leftover pattern is wiped.
    if (!mkdtemp(path)) {
        path[0] = '\0';
        return 0;
    }
    return 1;
}

void remove_scratch_dir(const char *path) {
    static const char *const kGameFiles[] = {"SCORE.DAT", "CONFIG.DAT"};
    char file[4096];
    for (const char *name : kGameFiles) {
        // A name that would be cut is skipped, as the shortened path could be another file.
        if (snprintf(file, sizeof file, "%s/%s", path, name) < static_cast<int>(sizeof file))
            unlink(file);
    }
    // rmdir refuses a directory that still has files, which is what spares the screenshots.
    rmdir(path);
}
