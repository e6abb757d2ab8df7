// A full set of assets in memory and the folder loader that fills it from the editable files.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>
#include "game/state/demo_input.h"
#include "runtime/assets/asset_parse.h"

// What one file of an asset folder holds.
enum AssetKind : uint8_t { ASSET_PALETTE, ASSET_SHEET, ASSET_DEMO };

struct AssetFile {
    const char *name;
    AssetKind kind;
    int32_t required; // the built-in set cannot be made without it
};

// Every file an asset folder may hold, in loading order.
extern const AssetFile kAssetFiles[];
extern const int32_t kAssetFileCount;

// The demo input must cover the whole demo play: DEMO_FRAMES frames of two bytes. At most 1 MiB, half a
// million frames, hours of play.
constexpr size_t ASSET_DEMO_MIN_BYTES = DEMO_BYTES;
constexpr size_t ASSET_DEMO_MAX_BYTES = 1u << 20;
constexpr size_t ASSET_FILE_MAX_BYTES = 4u << 20; // a palette or sheet file

// The one rule for demo data, wherever it comes from (an asset folder, --demo of either program):
// an even number of bytes from ASSET_DEMO_MIN_BYTES to ASSET_DEMO_MAX_BYTES. Returns 1, or 0
// with "WHAT: N bytes; ..." in msg.
int32_t demo_data_accepted(const char *what, size_t size, char *msg, size_t n);

struct AssetSet {
    uint8_t sheets[2][ASSET_SHEET_BYTES];
    uint8_t palette[ASSET_PALETTE_BYTES];
    uint8_t palette_defined[256];
    std::vector<uint8_t> demo; // empty: no demo
    int32_t files_loaded;
};

// Reads every file of kAssetFiles present in dir into set, over what set holds. With require_all,
// a missing required file is an error. Returns 1, or 0 with a one-line message; set is then
// partly changed and must be discarded.
int32_t load_asset_dir(const char *dir, int32_t require_all, AssetSet *set, char *msg, size_t n);
