// The folder loader: reads each asset file present and hands it to its parser.
#include "runtime/assets/asset_set.h"

#include <stdio.h>
#include <sys/stat.h>
#include "runtime/common/message.h"
#include "runtime/common/whole_file.h"

// Loads an asset folder by walking one fixed table, whose rows give a file name, the kind that
// picks its parser and whether require_all insists on it. Files are read one at a time into a
// reused buffer and applied over what the set already holds, so a later sheet file can draw over
// an earlier one. The first file that cannot be read or is refused ends the load with its message.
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

int32_t demo_data_accepted(const char *what, size_t size, char *msg, size_t n) {
    // With 1262 frames the minimum is 2524 bytes: 2524 passes, 2525 is odd and 2522 is too short.
    if (size % 2 != 0 || size < ASSET_DEMO_MIN_BYTES || size > ASSET_DEMO_MAX_BYTES)
        return fail(msg,
                    n,
                    "%s: %zu bytes; demo input is two bytes a frame, at least %zu and at most %zu",
                    what,
                    size,
                    ASSET_DEMO_MIN_BYTES,
                    ASSET_DEMO_MAX_BYTES);
    return 1;
}

int32_t load_asset_dir(const char *dir, int32_t require_all, AssetSet *set, char *msg, size_t n) {
    struct stat st;
    if (stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) {
        snprintf(msg, n, "%s: not a folder", dir);
        return 0;
    }
    std::vector<uint8_t> bytes;
    char path[4096];
    set->files_loaded = 0;
    for (int32_t i = 0; i < kAssetFileCount; i++) {
        const AssetFile &file = kAssetFiles[i];
        // snprintf returns the length it wanted to write, so a result of sizeof path or more means
        // the path was cut short.
        if (snprintf(path, sizeof path, "%s/%s", dir, file.name) >= static_cast<int>(sizeof path)) {
            snprintf(msg, n, "%s: folder name too long", dir);
            return 0;
        }
        const WholeFileRules rules = {file.kind == ASSET_DEMO ? ASSET_DEMO_MAX_BYTES : ASSET_FILE_MAX_BYTES, 0, 1};
        const int32_t found = read_whole_file(path, "asset file", rules, &bytes, msg, n);
        if (found == WHOLE_FILE_FAILED)
            return 0;
        if (found == WHOLE_FILE_MISSING) {
            // demo.bin is marked as not required, so its absence is passed over even with
            // require_all.
            if (require_all && file.required) {
                snprintf(msg, n, "%s: missing", path);
                return 0;
            }
            continue;
        }
        const char *text = reinterpret_cast<const char *>(bytes.data());
        int32_t ok = 1;
        switch (file.kind) {
        case ASSET_PALETTE:
            ok = parse_palette(path, text, bytes.size(), set->palette, set->palette_defined, msg, n);
            break;
        case ASSET_SHEET: ok = parse_sheet(path, text, bytes.size(), set->sheets, msg, n); break;
        case ASSET_DEMO:
            if (!demo_data_accepted(path, bytes.size(), msg, n))
                return 0;
            set->demo.assign(bytes.begin(), bytes.end());
            break;
        }
        if (!ok)
            return 0;
        set->files_loaded++;
    }
    // Reached only without require_all, which would already have failed on palette.txt. It keeps a
    // wrong folder from passing as a successful load.
    if (set->files_loaded == 0) {
        snprintf(msg, n, "%s: holds none of the asset files (palette.txt, font.txt, ...)", dir);
        return 0;
    }
    return 1;
}
