// Fuzz harness: game-state snapshots loaded into a running game. A refused one must leave the
// game exactly as it was; an accepted one must play on within the game's ranges. The first input
// byte chooses: bit 0 loads the rest as it is; otherwise the rest edits a snapshot of a real game
// (four bytes an edit: a 24-bit place and a value), at the sound choice or, with bit 2, in a
// battle, and bit 1 seals the edited snapshot with a fresh checksum so that the value checks
// behind it are reached.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "fuzz/fuzz_support.h"
#include "game/save/save_file.h"
#include "game/scene/battle_start.h"
#include "runtime/snapshot/snapshot.h"
#include "runtime/snapshot/state_checksum.h"

// The snapshot header keeps its checksum at byte 24, over the bytes before it and the payload
// after the 32-byte header.
static void seal(std::vector<uint8_t> *s) {
    if (s->size() < 32)
        return;
    uint64_t h = state_checksum(0, s->data(), 24);
    h = state_checksum(h, s->data() + 32, s->size() - 32);
    for (int i = 0; i < 8; i++)
        (*s)[24 + i] = static_cast<uint8_t>(h >> (8 * i));
}

// A started game at the sound choice, or 400 frames into a battle.
static void start_game(bool battle) {
    fuzz_reset_game();
    set_save_folder(nullptr);
    rt_start(&kLinkedGame);
    for (int32_t f = 0; f < 30; f++)
        rt_frame();
    if (!battle)
        return;
    const BattleStart start = {0, 0, 1, 0, 0};
    start_battle(&start);
    for (int32_t f = 0; f < 400; f++) {
        rt_set_touch(f % 50 < 40, 40 + f % 160, 60);
        rt_frame();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const uint8_t mode = size > 0 ? data[0] : 1;
    start_game(mode & 4);
    std::vector<uint8_t> before(game_snapshot_size()), after(game_snapshot_size());
    game_snapshot_save(before.data(), before.size());
    std::vector<uint8_t> input;
    if (mode & 1) {
        input.assign(data + (size > 0), data + size);
    } else {
        input = before;
        for (size_t at = 1; at + 4 <= size; at += 4) {
            const size_t place = (data[at] | data[at + 1] << 8 | data[at + 2] << 16) % input.size();
            input[place] = data[at + 3];
        }
        if (mode & 2)
            seal(&input);
    }
    char error[256] = "";
    if (!game_snapshot_load(input.data(), input.size(), error, sizeof error)) {
        game_snapshot_save(after.data(), after.size());
        if (error[0] == '\0' || before != after) {
            fprintf(stderr, "a refused snapshot changed the game or gave no reason: %s\n", error);
            abort();
        }
    } else {
        for (int32_t f = 0; f < 60; f++) {
            if (!rt_frame())
                break;
            fuzz_check_game_state("restored snapshot");
        }
    }
    rt_stop();
    set_save_folder("");
    return 0;
}
