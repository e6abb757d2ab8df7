// Data directory rules: the XDG location, creating it, probing that it takes writes.
#include "runtime/sdl/data_dir.h"
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int32_t put_path(char *path, size_t size, const char *a, const char *b) {
    const int n = snprintf(path, size, "%s%s", a, b);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        if (size > 0) path[0] = '\0';
        return 0;
    }
    return 1;
}

int32_t resolve_data_dir(const char *override_dir, const char *xdg_data_home, const char *home,
                         char *path, size_t size) {
    if (override_dir && override_dir[0]) return put_path(path, size, override_dir, "");
    // Relative values of XDG_DATA_HOME are to be ignored, as the base-directory rules say.
    if (xdg_data_home && xdg_data_home[0] == '/') return put_path(path, size, xdg_data_home, "/talven");
    if (home && home[0]) return put_path(path, size, home, "/.local/share/talven");
    if (size > 0) path[0] = '\0';
    return 0;
}

// mkdir -p: each parent in turn, an existing directory is fine.
static int32_t make_dirs(const char *path, char *message, size_t size) {
    char partial[4096];
    if (!put_path(partial, sizeof partial, path, "")) {
        snprintf(message, size, "the path is too long");
        return 0;
    }
    for (char *p = partial + 1;; ++p) {
        const char c = *p;
        if (c != '/' && c != '\0') continue;
        *p = '\0';
        struct stat st;
        if (stat(partial, &st) != 0) {
            if (mkdir(partial, 0755) != 0 && errno != EEXIST) {
                snprintf(message, size, "cannot create %s: %s", partial, strerror(errno));
                return 0;
            }
        } else if (!S_ISDIR(st.st_mode)) {
            snprintf(message, size, "%s is not a directory", partial);
            return 0;
        }
        *p = c;
        if (c == '\0') return 1;
    }
}

int32_t prepare_data_dir(const char *path, char *message, size_t size) {
    if (!path || !path[0]) {
        snprintf(message, size, "no data directory (neither HOME nor XDG_DATA_HOME is set)");
        return 0;
    }
    if (!make_dirs(path, message, size)) return 0;
    // Permission bits alone do not tell (read-only mounts, root): try a real write.
    char probe[4096];
    if (!put_path(probe, sizeof probe, path, "/.talven-write-test")) {
        snprintf(message, size, "the path is too long");
        return 0;
    }
    FILE *file = fopen(probe, "wb");
    int32_t ok = 0;
    if (file) {
        ok = fputc('t', file) != EOF;
        if (fclose(file) != 0) ok = 0;
    }
    if (!ok) {
        snprintf(message, size, "cannot write in %s: %s", path, strerror(errno));
        unlink(probe);
        return 0;
    }
    unlink(probe);
    return 1;
}

int32_t make_scratch_dir(char *path, size_t size) {
    const char *tmp = getenv("TMPDIR");
    if (!tmp || tmp[0] != '/') tmp = "/tmp";
    if (!put_path(path, size, tmp, "/talven-XXXXXX")) return 0;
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
        if (snprintf(file, sizeof file, "%s/%s", path, name) < static_cast<int>(sizeof file)) unlink(file);
    }
    rmdir(path);
}
