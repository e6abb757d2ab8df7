// Whole-file reads and writes for SCORE.DAT and CONFIG.DAT.
#include "save/save_file.h"
#include <bit>
#include <stdio.h>

// The files are the records' memory images, little-endian by definition.
static_assert(std::endian::native == std::endian::little, "saved files are little-endian");

int32_t write_whole_file(const char *name, const void *data, size_t size) {
    char temp[64];
    if (snprintf(temp, sizeof temp, "%s.tmp", name) >= (int)sizeof temp) {
        return 0;
    }
    FILE *f = fopen(temp, "wb");
    if (f == nullptr) {
        return 0;
    }
    int32_t ok = fwrite(data, 1, size, f) == size;
    ok = fflush(f) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (ok && rename(temp, name) == 0) {
        return 1;
    }
    remove(temp);
    return 0;
}

int32_t read_file_start(const char *name, void *data, size_t size) {
    FILE *f = fopen(name, "rb");
    if (f == nullptr) {
        return 0;
    }
    // Read as bytes, so that a short file fills exactly the bytes it holds.
    fread(data, 1, size, f);
    fclose(f);
    return 1;
}
