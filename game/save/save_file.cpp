// Whole-file reads and writes for SCORE.DAT and CONFIG.DAT.
#include "game/save/save_file.h"
#include <bit>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "game/save/stale_temps.h"

// The files are the records' memory images, little-endian by definition.
static_assert(std::endian::native == std::endian::little, "saved files are little-endian");

// Names tried before a save gives up: stale files of killed runs may hold the first ones.
constexpr int32_t SAVE_NAME_TRIES = 64;

static char g_save_folder[4096];
static int32_t g_save_off;
static char g_save_failure[4400];

void (*g_save_step_hook)(int32_t step) = nullptr;

const char *save_failure(void) { return g_save_failure; }

int32_t set_save_folder(const char *path) {
    if (path == nullptr) {
        g_save_off = 1;
        return 1;
    }
    if (strlen(path) >= sizeof g_save_folder) {
        return 0;
    }
    memcpy(g_save_folder, path, strlen(path) + 1);
    g_save_off = 0;
    return 1;
}

// The file's path in the save folder; 0 when files are off or it does not fit.
static int32_t save_path(char *out, size_t size, const char *name) {
    if (g_save_off) {
        return 0;
    }
    const char *sep = g_save_folder[0] != '\0' ? "/" : "";
    return snprintf(out, size, "%s%s%s", g_save_folder, sep, name) < (int)size;
}

static void step_done(int32_t step) {
    if (g_save_step_hook != nullptr) {
        g_save_step_hook(step);
    }
}

// The folder's name as a message shows it.
static const char *folder_shown(void) { return g_save_folder[0] != '\0' ? g_save_folder : "the working directory"; }

// Keeps the reason of a failure and tells the hook; returns 0 for the caller to return.
static int32_t save_failed(const char *what, const char *name, const char *reason) {
    snprintf(g_save_failure, sizeof g_save_failure, "cannot %s %s in %s: %s", what, name, folder_shown(), reason);
    step_done(SAVE_STEP_FAILED);
    return 0;
}

// 0 with the reason when something other than a regular file stands at path (a link, a folder,
// a pipe, a device): the player's own arrangement, never read through nor replaced.
static int32_t regular_or_missing(const char *path, const char *what, const char *name) {
    struct stat st;
    if (lstat(path, &st) != 0 || S_ISREG(st.st_mode)) {
        return 1;
    }
    const char *kind = S_ISLNK(st.st_mode)   ? "it is a symbolic link"
                       : S_ISDIR(st.st_mode) ? "it is a folder"
                                             : "it is not a regular file";
    char reason[128];
    snprintf(reason, sizeof reason, "%s, left as it is (scores or settings are not kept)", kind);
    return save_failed(what, name, reason);
}

// A fresh temporary file beside path, created exclusively; null when none can be made.
static FILE *create_temp(const char *path, char *temp, size_t size) {
    for (int32_t n = 0; n < SAVE_NAME_TRIES; n++) {
        if (snprintf(temp, size, "%s.%ld-%d.tmp", path, (long)getpid(), (int)n) >= (int)size) {
            return nullptr;
        }
        FILE *f = fopen(temp, "wbx");
        if (f != nullptr || errno != EEXIST) {
            return f;
        }
    }
    return nullptr;
}

// The rename reaches the disk only with the folder's entry, so the folder is
// synced too. Where folders cannot be opened (the web's file system, whose
// own write-back is its sync) the rename stands as it is.
static void sync_folder(void) {
#ifdef O_DIRECTORY
    int dir = open(g_save_folder[0] != '\0' ? g_save_folder : ".", O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
#endif
}

int32_t write_whole_file(const char *name, const void *data, size_t size) {
    char path[4160];
    char temp[4200];
    if (g_save_off) {
        return 0;
    }
    if (!save_path(path, sizeof path, name)) {
        return save_failed("save", name, "the folder's name is too long");
    }
    if (!regular_or_missing(path, "save", name)) {
        return 0;
    }
    FILE *f = create_temp(path, temp, sizeof temp);
    if (f == nullptr) {
        return save_failed("save", name, strerror(errno));
    }
    step_done(SAVE_STEP_CREATED);
    errno = 0;
    int32_t ok = fwrite(data, 1, size, f) == size;
    ok = fflush(f) == 0 && ok;
    step_done(SAVE_STEP_WRITTEN);
    ok = ok && fsync(fileno(f)) == 0;
    int saved_errno = errno;
    ok = fclose(f) == 0 && ok;
    if (saved_errno == 0) {
        saved_errno = errno;
    }
    step_done(SAVE_STEP_SYNCED);
    if (ok) {
        ok = rename(temp, path) == 0;
        saved_errno = errno;
    }
    if (ok) {
        step_done(SAVE_STEP_RENAMED);
        sync_folder();
        return 1;
    }
    remove(temp);
    return save_failed("save", name, saved_errno != 0 ? strerror(saved_errno) : "the write was cut short");
}

// Reads the start of name; told selects whether a refused file is reported.
static int32_t read_start(const char *name, void *data, size_t size, int32_t told) {
    char path[4160];
    if (!save_path(path, sizeof path, name)) {
        return 0;
    }
    if (told && !regular_or_missing(path, "read", name)) {
        return 0;
    }
    // Opened without waiting, so that a pipe or a device under the name cannot hold the start.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) {
        return 0;
    }
    struct stat st;
    FILE *f = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (f == nullptr) {
        close(fd);
        return 0;
    }
    // Read as bytes, so that a short file fills exactly the bytes it holds.
    fread(data, 1, size, f);
    fclose(f);
    return 1;
}

int32_t lock_saved_file(void) {
    if (g_save_off) {
        return -1;
    }
    // The folder itself carries the lock, so that no file of its own is left beside the saves.
    int fd = open(g_save_folder[0] != '\0' ? g_save_folder : ".", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

void unlock_saved_file(int32_t token) {
    if (token >= 0) {
        close(token); // closing the only descriptor lets the lock go
    }
}

void remove_stale_saves(void) {
    if (g_save_off) {
        return;
    }
    static const char *const NAMES[] = {SCORE_FILE, CONFIG_FILE};
    for (const char *name : NAMES) {
        char prefix[32];
        snprintf(prefix, sizeof prefix, "%s.", name);
        remove_stale_temps(g_save_folder, prefix);
    }
}

int32_t read_file_start(const char *name, void *data, size_t size) { return read_start(name, data, size, 1); }

int32_t reread_file_start(const char *name, void *data, size_t size) { return read_start(name, data, size, 0); }
