// Made battles: played with output off on a fresh module, as the verifier plays them.
#include "tests/support/made_battle.h"
#include "game/save/save_file.h"
#include "game/state/game_view.h"
#include "game/state/scene_id.h"
#include "runtime/assets/assets.h"
#include "runtime/core/linked_module.h"
#include "runtime/core/runtime.h"
#include "runtime/snapshot/state_table.h"

Replay made_battle(uint64_t seed) {
    Replay r;
    r.game_version = replay_game_version();
    r.start = BattleStart{static_cast<int32_t>(seed & 1), static_cast<int32_t>((seed >> 1) & 1), 1, 0, 5000};
    r.before = ReplayFrame{0, 120, 200, 0};
    r.recorded_at = 1773480413;
    rt_reset();
    state_reset_module();
    assets_install_builtin();
    rt_set_output(0);
    set_save_folder(nullptr);
    rt_start(&kLinkedGame);
    ReplayPlayback pb;
    playback_begin(&pb, &r);
    uint64_t z = seed * 0x9E3779B97F4A7C15ull + 1;
    int32_t x = 120;
    GameView view;
    for (int32_t f = 0; f < 100000; f++) {
        z ^= z << 13, z ^= z >> 7, z ^= z << 17;
        if (z % 23 == 0)
            x = static_cast<int32_t>(z % 240);
        x += static_cast<int32_t>(z % 9) - 4;
        const ReplayFrame in{static_cast<int32_t>(z % 6 != 0), x, 200, 0};
        r.frames.push_back(in);
        rt_set_touch(in.pressed, in.x, in.y);
        rt_frame();
        read_game_view(&view);
        if (view.scene != SCENE_BATTLE)
            break;
    }
    r.score = view.score;
    r.level = view.level;
    rt_stop();
    set_save_folder("");
    rt_set_output(1);
    return r;
}

std::vector<uint8_t> made_battle_bytes(uint64_t seed) { return replay_encode(made_battle(seed)); }
