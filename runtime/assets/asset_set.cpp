// The folder loader: reads each asset file present and hands it to its parser.
#include "runtime/assets/asset_set.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

const AssetFile kAssetFiles[] = {
    {"palette.txt", ASSET_PALETTE, 1},
    {"font.txt", ASSET_SHEET, 1},
    {"logo.txt", ASSET_SHEET, 1},
    {"title.txt", ASSET_SHEET, 1},
    {"sea.txt", ASSET_SHEET, 1},
    {"ship.txt", ASSET_SHEET, 1},
    {"enemies.txt", ASSET_SHEET, 1},
    {"leapers.txt", ASSET_SHEET, 1},
    {"wipes.txt", ASSET_SHEET, 1},
    {"explosion.txt", ASSET_SHEET, 1},
    {"demo.bin", ASSET_DEMO, 0},
};
const int32_t kAssetFileCount = static_cast<int32_t>(sizeof(kAssetFiles) / sizeof(kAssetFiles[0]));

namespace {

// Reads a whole file; returns 1, 0 when it does not exist, -1 on an error (message set).
int32_t read_file(const char *path, std::vector<char> *bytes, char *msg, size_t n) {
    FILE *f = fopen(path, "rb");
    if (!f) {
        if (errno == ENOENT) return 0;
        snprintf(msg, n, "%s: cannot open: %s", path, strerror(errno));
        return -1;
    }
    bytes->clear();
    char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (bytes->size() + got > ASSET_FILE_MAX_BYTES) {
            fclose(f);
            snprintf(msg, n, "%s: larger than %u bytes", path, static_cast<unsigned>(ASSET_FILE_MAX_BYTES));
            return -1;
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    int32_t bad = ferror(f);
    fclose(f);
    if (bad) {
        snprintf(msg, n, "%s: read error", path);
        return -1;
    }
    return 1;
}

} // namespace

int32_t load_asset_dir(const char *dir, int32_t require_all, AssetSet *set, char *msg, size_t n) {
    struct stat st;
    if (stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) {
        snprintf(msg, n, "%s: not a folder", dir);
        return 0;
    }
    std::vector<char> bytes;
    char path[4096];
    set->files_loaded = 0;
    for (int32_t i = 0; i < kAssetFileCount; i++) {
        const AssetFile &file = kAssetFiles[i];
        if (snprintf(path, sizeof path, "%s/%s", dir, file.name) >= static_cast<int>(sizeof path)) {
            snprintf(msg, n, "%s: folder name too long", dir);
            return 0;
        }
        int32_t found = read_file(path, &bytes, msg, n);
        if (found < 0) return 0;
        if (found == 0) {
            if (require_all && file.required) {
                snprintf(msg, n, "%s: missing", path);
                return 0;
            }
            continue;
        }
        int32_t ok = 1;
        switch (file.kind) {
        case ASSET_PALETTE:
            ok = parse_palette(path, bytes.data(), bytes.size(), set->palette, set->palette_defined, msg, n);
            break;
        case ASSET_SHEET:
            ok = parse_sheet(path, bytes.data(), bytes.size(), set->sheets, msg, n);
            break;
        case ASSET_DEMO:
            if (bytes.size() % 2 != 0 || bytes.size() < ASSET_DEMO_MIN_BYTES) {
                snprintf(msg, n, "%s: %u bytes; demo input is two bytes a frame, at least %u", path,
                         static_cast<unsigned>(bytes.size()), static_cast<unsigned>(ASSET_DEMO_MIN_BYTES));
                return 0;
            }
            set->demo.assign(bytes.begin(), bytes.end());
            break;
        }
        if (!ok) return 0;
        set->files_loaded++;
    }
    if (set->files_loaded == 0) {
        snprintf(msg, n, "%s: holds none of the asset files (palette.txt, font.txt, ...)", dir);
        return 0;
    }
    return 1;
}
