// talven-fuzz-seeds: writes the seed inputs that are binary or must match this build (asset folders,
// saved files, demo data, a replay, snapshot edits) into the corpus folders under the given directory.
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "fuzz/fuzz_support.h"
#include "game/save/save.h"
#include "runtime/assets/builtin_data.h"
#include "runtime/replay/replay.h"

static std::string g_root;

static void seed(const char *harness, const char *name, const std::string &bytes) {
    const std::string path = g_root + "/" + harness + "/" + name;
    fuzz_write_file(path, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

static std::string bytes_of(const void *data, size_t size) {
    return std::string(static_cast<const char *>(data), size);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: talven-fuzz-seeds CORPUS_DIR\n");
        return 2;
    }
    g_root = argv[1];
    const std::string demo = bytes_of(kBuiltinDemo, kBuiltinDemoSize);

    // Asset folders: a palette, a font cell and the demo; then a palette alone with a bad line.
    seed("asset_dir",
         "palette_font_demo.bin",
         std::string("\x00"
                     "5 10 20 30\n7 1 2 3\n",
                     19) +
             "\x1E" +
             "\x01"
             "sheet 0\nkey # 7\ncell A 8 8 2 1\n#.\n" +
             "\x1E" + "\x0A" + demo);
    seed("asset_dir",
         "bad_palette.bin",
         std::string("\x00"
                     "1 2 3\n",
                     7));

    // Saved files: a sorted ranking and settings, then taps through the screens.
    RankEntry rows[RANK_ROWS] = {};
    for (int32_t i = 0; i < RANK_ROWS; i++) {
        memcpy(rows[i].date, "14-MAR-2026", 12);
        rows[i].level = i % 16;
        rows[i].score = static_cast<uint32_t>(9000 - i * 500);
    }
    const Config config = {1, 1, 0, 1};
    const std::string taps = "\x78\x64\x78\x84\x78\xA5\x3C\x50\xB4\x50\x78\xF0";
    seed("saved_files",
         "ranking_config_taps.bin",
         bytes_of(rows, sizeof rows) + "\x1F" + "\x1E" + bytes_of(&config, sizeof config) + "\x1E" + taps);
    seed("saved_files", "short_files.bin", bytes_of(rows, 40) + "\x1E" + bytes_of(&config, 8) + "\x1E" + taps);
    seed("saved_files", "garbage.bin", std::string(320, '\xFF') + "\x1E" + std::string(16, '\x7F'));

    // Demo data: the recorded demo, one cut short, one of odd length.
    seed("demo_play", "builtin.bin", demo);
    seed("demo_play", "short.bin", demo.substr(0, 401));

    // A replay of a short battle, in this build's format and version.
    Replay replay;
    replay.game_version = replay_game_version();
    replay.start = BattleStart{1, 0, 1, 0, 5000};
    replay.recorded_at = 1773480413;
    for (int32_t f = 0; f < 300; f++)
        replay.frames.push_back(ReplayFrame{f % 40 < 30, 20 + f % 200, 40, f == 100});
    replay.score = 0;
    const std::vector<uint8_t> file = replay_encode(replay);
    seed("replay", "short_battle.replay", bytes_of(file.data(), file.size()));

    // Snapshot edits (the harness makes the snapshots): none, a cut header, a changed level in
    // a battle sealed with a fresh checksum, and a whole buffer that is no snapshot.
    seed("snapshot", "unchanged.bin", std::string("\x00", 1));
    seed("snapshot", "raw_header.bin", std::string("\x01TLVNSNAP\x01\x00\x00\x00", 13));
    seed(
        "snapshot", "battle_sealed_edits.bin", std::string("\x06\x40\x00\x00\x07\x41\x00\x00\xFF\x00\x01\x00\x10", 13));
    seed("snapshot", "damaged.bin", std::string("\x04\x20\x00\x00\x55", 5));
    // Found by fuzzing: a sealed battle snapshot whose attract flag is out of range.
    seed("snapshot",
         "attract_out_of_range.bin",
         std::string("\x06\x40\x00\x00\x07\x27\x00\x00\xFF\x00\x01\x00\x10", 13));
    return 0;
}
