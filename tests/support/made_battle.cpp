// Made battles: played with output off on a fresh module, as the verifier plays them.
#include "tests/support/made_battle.h"
#include "game/save/save_file.h"
#include "game/state/battle_block.h"
#include "game/state/game_view.h"
#include "game/state/scene_id.h"
#include "runtime/assets/assets.h"
#include "runtime/core/linked_module.h"
#include "runtime/core/runtime.h"
#include "runtime/snapshot/snapshot.h"
#include "runtime/snapshot/state_table.h"

namespace {

// The replay's header and a fresh module with its battle begun.
struct Maker {
    Replay r;
    ReplayPlayback pb;
    uint64_t z;
    int32_t x = 120;

    explicit Maker(uint64_t seed) : z(seed * 0x9E3779B97F4A7C15ull + 1) {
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
        playback_begin(&pb, &r);
    }

    // One frame of a finger that wanders, jumps now and then and lifts every few frames; false
    // once the battle is over.
    bool step(void) {
        z ^= z << 13, z ^= z >> 7, z ^= z << 17;
        if (z % 23 == 0)
            x = static_cast<int32_t>(z % 240);
        x += static_cast<int32_t>(z % 9) - 4;
        const ReplayFrame in{static_cast<int32_t>(z % 6 != 0), x, 200, 0};
        r.frames.push_back(in);
        rt_set_touch(in.pressed, in.x, in.y);
        rt_frame();
        GameView view;
        read_game_view(&view);
        return view.scene == SCENE_BATTLE;
    }

    Replay finish(void) {
        GameView view;
        read_game_view(&view);
        r.score = view.score;
        r.level = view.level;
        rt_stop();
        set_save_folder("");
        rt_set_output(1);
        return r;
    }
};

} // namespace

Replay made_battle(uint64_t seed) {
    Maker m(seed);
    for (int32_t f = 0; f < 100000 && m.step(); f++) {
    }
    return m.finish();
}

std::vector<uint8_t> made_battle_bytes(uint64_t seed) { return replay_encode(made_battle(seed)); }

// The same finger, taken back to an earlier point and played another way whenever the ship is hit:
// a snapshot every kEvery frames, the last kKept of them kept, and each failure from one point
// takes the next try further back. After kTries goings back it plays on as it stands.
Replay made_long_battle(uint64_t seed, size_t frames) {
    constexpr size_t kEvery = 60, kKept = 8;
    constexpr int32_t kTries = 100000;
    int32_t tries = 0;
    struct Point {
        size_t frame = 0;
        std::vector<uint8_t> state;
        int32_t failures = 0;
    };
    Maker m(seed);
    std::vector<Point> points; // oldest first
    while (m.r.frames.size() < frames && tries < kTries) {
        if (m.r.frames.size() % kEvery == 0 && (points.empty() || points.back().frame != m.r.frames.size())) {
            Point p;
            p.frame = m.r.frames.size();
            p.state.resize(game_snapshot_size());
            game_snapshot_save(p.state.data(), p.state.size());
            points.push_back(std::move(p));
            if (points.size() > kKept)
                points.erase(points.begin());
        }
        m.step();
        if (g_battle.death == 0)
            continue;
        // Back to the newest point, or to an older one once the newer have failed often.
        while (points.size() > 1 && points.back().failures >= 4)
            points.pop_back();
        Point &p = points.back();
        p.failures++;
        tries++;
        char error[160];
        game_snapshot_load(p.state.data(), p.state.size(), error, sizeof error);
        m.r.frames.resize(p.frame);
        if (!m.r.frames.empty())
            m.x = m.r.frames.back().x;
    }
    // Then on without going back, until the ship is lost and the battle ends.
    for (int32_t f = 0; f < 100000 && m.step(); f++) {
    }
    return m.finish();
}
