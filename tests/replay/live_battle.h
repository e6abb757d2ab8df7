// A live game driven to a battle and played out at random, recorded as a replay, and the
// replay played back on a fresh module: the fixture of the replay tests.
#pragma once
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "game/save/save_file.h"
#include "game/scene/scene.h"
#include "game/state/game_view.h"
#include "runtime/core/runtime.h"
#include "runtime/replay/replay.h"
#include "tests/support/module_state.h"

constexpr int32_t FRAME_LIMIT = 200000; // a live battle that has not ended by then is a failure

// splitmix64: the same numbers on every machine and standard library.
struct Numbers {
    uint64_t state;
    uint32_t next(uint32_t n) {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) % n);
    }
};

struct Battle {
    Replay replay;
    uint64_t hash = RT_HASH_BASIS;            // the battle's frames, from its first to the one that ended it
    std::vector<uint8_t> picture;             // the last frame's picture
    uint64_t hash_from_start = RT_HASH_BASIS; // played back: the battle's start and then its frames
};

class LiveBattleTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        rt_set_demo(nullptr, 0);
    }
    GameView view() {
        GameView v;
        rt_game_view(&v);
        return v;
    }
    // One live frame, seen by the recorder; a finished battle is added to battles_.
    void live(int32_t pressed, int32_t x, int32_t y, bool pause = false) {
        if (pause && !rt_paused())
            rt_request_pause();
        recorder_before_frame(&rec_, pressed, x, y);
        ASSERT_NE(frame(pressed, x, y), 0);
        if (rec_.recording)
            current_.hash = rt_calls_hash(current_.hash);
        if (recorder_after_frame(&rec_, 1773480413)) {
            current_.replay = rec_.replay;
            current_.picture = picture();
            battles_.push_back(current_);
        }
        if (!rec_.recording)
            current_ = Battle{};
    }
    void live_tap(int32_t x, int32_t y) {
        live(1, x, y);
        live(0, x, y);
    }
    std::vector<uint8_t> picture() {
        std::vector<uint8_t> p(RT_SCREEN_W * RT_SCREEN_H);
        rt_compose(p.data());
        return p;
    }
    // Sound ON, the attract skip, GAME START: the get-ready wipe follows.
    void to_game_start() {
        live(0, 0, 0);
        live_tap(140, 176);
        for (int i = 0; i < 30; ++i)
            live(0, 140, 176);
        live_tap(120, 100);
        while (view().scene != SCENE_MENU)
            live(0, 120, 100);
        for (int i = 0; i < 30; ++i)
            live(0, 120, 100);
        live_tap(120, 165);
        ASSERT_EQ(view().scene, SCENE_GET_READY);
    }
    // Steers and drops charges at random until the battle ends, pausing once on the way and
    // leaving the pause through RESUME.
    void play_out(uint64_t seed) {
        Numbers n{seed};
        int32_t x = 120, y = 200, paused_once = 0;
        for (int32_t f = 0; f < FRAME_LIMIT && (view().scene != SCENE_RESULT || rec_.recording); ++f) {
            if (view().scene == SCENE_BATTLE && view().frame == 300 && !paused_once) {
                paused_once = 1;
                live(1, x, y, true); // the pause begins with the finger down
                for (int i = 0; i < 20; ++i)
                    live(1, x, y);
                live_tap(119, 150); // RESUME
                continue;
            }
            if (n.next(20) == 0)
                x = static_cast<int32_t>(n.next(300)) - 30; // beyond the edges too
            x += static_cast<int32_t>(n.next(9)) - 4;
            y += static_cast<int32_t>(n.next(5)) - 2;
            live(n.next(6) != 0, x, y);
        }
        ASSERT_EQ(view().scene, SCENE_RESULT);
    }
    // The battle from its replay on a freshly loaded module, with no saved files.
    Battle play_back(const Replay &r) {
        reset_module_state();
        rt_reset();
        rt_set_recording(1);
        set_save_folder(nullptr);
        EXPECT_EQ(rt_start(&kLinkedGame), 0);
        ReplayPlayback pb;
        playback_begin(&pb, &r);
        Battle b;
        b.hash_from_start = rt_calls_hash(b.hash_from_start);
        while (playback_step(&pb)) {
            b.hash = rt_calls_hash(b.hash);
            b.hash_from_start = rt_calls_hash(b.hash_from_start);
        }
        std::string why;
        EXPECT_EQ(playback_matches(&pb, &why), 1) << why;
        b.picture = picture();
        set_save_folder("");
        return b;
    }
    void expect_same(const Battle &live_battle) {
        // Through the file's bytes, as the players read it.
        Replay decoded;
        std::string why;
        const std::vector<uint8_t> bytes = replay_encode(live_battle.replay);
        ASSERT_TRUE(replay_decode(bytes.data(), bytes.size(), &decoded, &why)) << why;
        const Battle back = play_back(decoded);
        EXPECT_EQ(back.hash, live_battle.hash);
        EXPECT_EQ(back.picture, live_battle.picture);
        EXPECT_GT(live_battle.replay.score, 0u);
        EXPECT_GT(live_battle.replay.frames.size(), 300u);
    }

    ReplayRecorder rec_;
    Battle current_;
    std::vector<Battle> battles_;
};
