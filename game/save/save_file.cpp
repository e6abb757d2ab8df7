// Whole-file reads and writes for SCORE.DAT and CONFIG.DAT.
#include "game/save/save_file.h"
#include <bit>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// The files are the records' memory images, little-endian by definition.
static_assert(std::endian::native == std::endian::little, "saved files are little-endian");

// Names tried before a save gives up: stale files of killed runs may hold the first ones.
constexpr int32_t SAVE_NAME_TRIES = 64;

static char g_save_folder[4096];
static int32_t g_save_off;

void (*g_save_step_hook)(int32_t step) = nullptr;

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
    if (!save_path(path, sizeof path, name)) {
        return 0;
    }
    FILE *f = create_temp(path, temp, sizeof temp);
    if (f == nullptr) {
        return 0;
    }
    step_done(SAVE_STEP_CREATED);
    int32_t ok = fwrite(data, 1, size, f) == size;
    ok = fflush(f) == 0 && ok;
    step_done(SAVE_STEP_WRITTEN);
    ok = ok && fsync(fileno(f)) == 0;
    ok = fclose(f) == 0 && ok;
    step_done(SAVE_STEP_SYNCED);
    if (ok && rename(temp, path) == 0) {
        step_done(SAVE_STEP_RENAMED);
        sync_folder();
        return 1;
    }
    remove(temp);
    return 0;
}

int32_t read_file_start(const char *name, void *data, size_t size) {
    char path[4160];
    if (!save_path(path, sizeof path, name)) {
        return 0;
    }
    // Opened without waiting, so that a pipe or a device under the name cannot hold the start.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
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
