// A snapshot saved anywhere in a long session and restored after the game went elsewhere continues exactly as the game never stopped.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <unistd.h>
#include <vector>

#include "game/battle/battle.h"
#include "game/scene/scene.h"
#include "runtime/core/fnv1a.h"
#include "runtime/snapshot/snapshot.h"
#include "tests/snapshot/snapshot_bytes.h"
#include "tests/snapshot/tour.h"
#include "tests/support/file_contents.h"
#include "tests/support/module_state.h"

namespace {

void play(const TourInput &in) {
    if (in.pause) {
        rt_request_pause();
    }
    rt_set_touch(in.pressed, in.x, in.y);
    rt_frame();
}

uint64_t frame_hash(void) { return rt_calls_hash(RT_HASH_BASIS); }

// The shown frame, hashed: what a restore leaves on the layers shows in it.
uint64_t picture_hash(void) {
    std::vector<uint8_t> shown(RT_SCREEN_W * RT_SCREEN_H);
    rt_compose(shown.data());
    return fnv1a(RT_HASH_BASIS, shown.data(), shown.size());
}

// Where the second run saves and restores: every 97th frame, each change of screen, every pause,
// three moments of a death and points of the demo play.
bool restore_point(size_t f, int32_t last_scene) {
    const bool in_game = g_scene == SCENE_BATTLE && g_attract == 0;
    return f % 97 == 0 || g_scene != last_scene || rt_paused() ||
           (in_game && (g_death == 2 || g_death == 100 || g_death == 181)) ||
           (g_scene == SCENE_BATTLE && g_attract != 0 && g_frame % 250 == 3);
}

std::vector<uint8_t> snapshot(void) {
    std::vector<uint8_t> bytes(game_snapshot_size());
    EXPECT_EQ(game_snapshot_save(bytes.data(), bytes.size()), 1);
    return bytes;
}

class SnapshotRoundTripTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        demo_ = tour_demo();
    }
    void TearDown() override {
        rt_set_demo(nullptr, 0);
        ModuleTest::TearDown();
    }
    // Power-on in dir, as a front end starts the game.
    void start_in(const std::string &dir) {
        ASSERT_EQ(chdir(dir.c_str()), 0);
        rt_reset();
        rt_set_demo((const uint8_t *)demo_.data(), (int32_t)(demo_.size() * 2));
        rt_set_recording(1);
        reset_module_state();
        ASSERT_EQ(rt_start(&kLinkedGame), 0);
    }
    // Takes the game somewhere else in another directory: on with other
    // touches (a pause among them), or a fresh start that clears everything.
    void go_elsewhere(int32_t how, uint64_t seed) {
        ASSERT_EQ(chdir(elsewhere_.path().c_str()), 0);
        if (how == 1) {
            start_in(elsewhere_.path());
        }
        TestRandom random(seed);
        for (int32_t i = 0; i < 40; i++) {
            play({random.below(3) == 0, random.range(0, 239), random.range(0, 319), i == 7 && random.below(2) == 0});
        }
    }

    std::vector<int16_t> demo_;
    ScratchDir again_{"talven-snapshot-b"};
    ScratchDir elsewhere_{"talven-snapshot-p"};
};

TEST_F(SnapshotRoundTripTest, EveryScreenPauseDeathAndDemoPlayContinueExactly) {
    ASSERT_TRUE(again_.made() && elsewhere_.made());

    // The uninterrupted run: each frame's input and the hash of its host calls.
    start_in(dir_);
    std::vector<TourInput> inputs;
    std::vector<uint64_t> hashes{frame_hash()};
    std::map<size_t, uint64_t> pictures; // after each frame that follows a restore
    Tour tour(20260314);
    for (int32_t last_scene = -1; !tour.done();) {
        ASSERT_LT(inputs.size(), 30000u) << "the session never got back to the demo play";
        const bool at = restore_point(inputs.size(), last_scene);
        last_scene = g_scene;
        inputs.push_back(tour.next());
        play(inputs.back());
        hashes.push_back(frame_hash());
        if (at) {
            pictures[inputs.size() - 1] = picture_hash();
        }
    }
    const std::vector<uint8_t> end_state = snapshot();
    const std::string score = file_contents(dir_ + "/SCORE.DAT"), config = file_contents(dir_ + "/CONFIG.DAT");
    ASSERT_EQ(score.size(), 320u); // the lost game entered the ranking
    ASSERT_EQ(config.size(), 16u); // the configuration was saved

    // The same input again, saved and restored at many points along the way.
    start_in(again_.path());
    ASSERT_EQ(frame_hash(), hashes[0]);
    std::set<int32_t> scenes;
    int32_t paused = 0, dying = 0, demo = 0, restored = 0;
    int32_t last_scene = -1;
    std::vector<uint8_t> saved;
    std::vector<uint8_t> shown(RT_SCREEN_W * RT_SCREEN_H), again(RT_SCREEN_W * RT_SCREEN_H);
    char error[256];
    for (size_t f = 0; f < inputs.size(); f++) {
        const bool in_game = g_scene == SCENE_BATTLE && g_attract == 0;
        const bool at = restore_point(f, last_scene);
        last_scene = g_scene;
        if (at) {
            scenes.insert(g_scene);
            paused += rt_paused();
            dying += in_game && g_death != 0;
            demo += g_scene == SCENE_BATTLE && g_attract != 0;
            saved = snapshot();
            rt_compose(shown.data());
            go_elsewhere(restored % 2, f);
            ASSERT_EQ(game_snapshot_load(saved.data(), saved.size(), error, sizeof error), 1) << error;
            ASSERT_EQ(snapshot_difference(snapshot(), saved), "") << "not restored at frame " << f;
            rt_compose(again.data());
            ASSERT_TRUE(again == shown) << "the restored game shows another picture at frame " << f;
            ASSERT_EQ(chdir(again_.path().c_str()), 0);
            restored++;
        }
        play(inputs[f]);
        ASSERT_EQ(frame_hash(), hashes[f + 1])
            << "frame " << f << " (scene " << g_scene << ") differs after " << restored << " restores";
        if (at) {
            ASSERT_EQ(picture_hash(), pictures.at(f)) << "the frame after a restore shows another picture at " << f;
        }
    }

    EXPECT_EQ(scenes.size(), (size_t)SCENE_COUNT) << "a screen was never saved and restored";
    EXPECT_GE(paused, 2);
    EXPECT_GE(dying, 3);
    EXPECT_GE(demo, 10);
    EXPECT_EQ(snapshot_difference(snapshot(), end_state), "");
    EXPECT_EQ(file_contents(again_.path() + "/SCORE.DAT"), score);
    EXPECT_EQ(file_contents(again_.path() + "/CONFIG.DAT"), config);
}

} // namespace
