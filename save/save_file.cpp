// Whole-file reads and writes for SCORE.DAT and CONFIG.DAT.
#include "save/save_file.h"
#include <bit>
#include <stdio.h>
#include <string.h>

// The files are the records' memory images, little-endian by definition.
static_assert(std::endian::native == std::endian::little, "saved files are little-endian");

static char g_save_folder[4096];
static int32_t g_save_off;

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

// The file's path in the save folder, with an optional suffix; 0 when files are off or it does not fit.
static int32_t save_path(char *out, size_t size, const char *name, const char *suffix) {
    if (g_save_off) {
        return 0;
    }
    const char *sep = g_save_folder[0] != '\0' ? "/" : "";
    return snprintf(out, size, "%s%s%s%s", g_save_folder, sep, name, suffix) < (int)size;
}

int32_t write_whole_file(const char *name, const void *data, size_t size) {
    char path[4160];
    char temp[4160];
    if (!save_path(path, sizeof path, name, "") || !save_path(temp, sizeof temp, name, ".tmp")) {
        return 0;
    }
    FILE *f = fopen(temp, "wb");
    if (f == nullptr) {
        return 0;
    }
    int32_t ok = fwrite(data, 1, size, f) == size;
    ok = fflush(f) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (ok && rename(temp, path) == 0) {
        return 1;
    }
    remove(temp);
    return 0;
}

int32_t read_file_start(const char *name, void *data, size_t size) {
    char path[4160];
    if (!save_path(path, sizeof path, name, "")) {
        return 0;
    }
    FILE *f = fopen(path, "rb");
    if (f == nullptr) {
        return 0;
    }
    // Read as bytes, so that a short file fills exactly the bytes it holds.
    fread(data, 1, size, f);
    fclose(f);
    return 1;
}
