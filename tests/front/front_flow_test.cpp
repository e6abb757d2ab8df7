// A whole run from the first frame through every front-end screen, pinned by its host calls.
#include "tests/front/screen_reader.h"

#include <map>
#include <vector>

#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/save/save.h"
#include "game/scene/scene.h"
#include "game/state/state.h"
#include "tests/support/call_counts.h"

class FrontFlowTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // A demo that sweeps the ship across the sea, dropping a charge every 28
        // frames, and lives through the whole demo play.
        for (int32_t n = 0; n < DEMO_FRAMES; n++) {
            int32_t target = 40 + (n / 4) % 160;
            demo_[n] = n % 28 == 27 ? 0 : (int16_t)(target + 1);
        }
        rt_set_demo((const uint8_t *)demo_, sizeof demo_);
        ASSERT_EQ(rt_start(&kLinkedGame), 0);
    }
    void TearDown() override {
        rt_set_demo(nullptr, 0);
        ModuleTest::TearDown();
    }
    // One frame, chained into the run's hash.
    void step(int32_t pressed = 0, int32_t x = 0, int32_t y = 0) {
        int32_t scene = g_scene;
        ASSERT_NE(frame(pressed, x, y), 0); // the module runs on
        hash_ = rt_calls_hash(hash_);
        count_calls(&calls_);
        frames_in_[scene]++;
    }
    void press_and_release(int32_t x, int32_t y) {
        step(1, x, y);
        step(0, x, y);
    }
    // Untouched frames until the scene changes; returns how many ran.
    int32_t wait_out(int32_t scene, int32_t limit) {
        int32_t n = 0;
        while (g_scene == scene && n < limit) {
            step();
            n++;
        }
        return n;
    }

    int16_t demo_[DEMO_FRAMES];
    uint64_t hash_ = 0;
    CallCounts calls_;
    std::map<int32_t, int32_t> frames_in_;
};

TEST_F(FrontFlowTest, WholeRunFromTheFirstFrame) {
    // The sound choice: ON.
    step();
    EXPECT_TRUE(shows_text(72, 130, "SELECT SOUND"));
    press_and_release(140, 176);
    EXPECT_EQ(mutes(), std::vector<int32_t>{0});
    EXPECT_EQ(g_scene, SCENE_ATTRACT_START);

    // The attract sequence, untouched, into the demo play and back.
    EXPECT_EQ(wait_out(SCENE_ATTRACT_START, 5), 1);
    EXPECT_EQ(wait_out(SCENE_LOGO, 500), 122);
    EXPECT_EQ(wait_out(SCENE_TITLE_SETUP, 5), 1);
    EXPECT_EQ(wait_out(SCENE_TITLE, 500), 331);
    ASSERT_EQ(g_scene, SCENE_BATTLE);
    EXPECT_EQ(wait_out(SCENE_BATTLE, 2000), DEMO_FRAMES);
    EXPECT_EQ(g_scene, SCENE_ATTRACT_START);
    EXPECT_EQ(g_death, 0); // ended by its closing wipe, not by a loss
    EXPECT_EQ(g_score, 0u);

    // A held touch during the logo skips to the menu when it is released.
    EXPECT_EQ(wait_out(SCENE_ATTRACT_START, 5), 1);
    for (int i = 0; i < 30; i++) {
        step(1, 100, 100);
    }
    step(0, 0, 0);
    EXPECT_EQ(effects(), std::vector<int32_t>{17});
    EXPECT_EQ(wait_out(SCENE_TITLE_STILL, 5), 1);
    ASSERT_EQ(g_scene, SCENE_MENU);
    EXPECT_EQ(g_attract, 0);

    // The configuration: quick retry on, saved by RETURN.
    press_and_release(120, 246);
    ASSERT_EQ(g_scene, SCENE_CONFIG);
    step();
    press_and_release(210, 184);
    EXPECT_EQ(g_config.quick_retry, 1);
    EXPECT_EQ(read_file("CONFIG.DAT"), "");
    press_and_release(120, 295);
    const int32_t saved[4] = {1, 0, 1, 1};
    EXPECT_EQ(read_file("CONFIG.DAT"), std::string((const char *)saved, sizeof saved));
    EXPECT_EQ(wait_out(SCENE_TITLE_STILL, 5), 1);
    ASSERT_EQ(g_scene, SCENE_MENU);

    // The ranking, empty, and back.
    press_and_release(120, 206);
    ASSERT_EQ(g_scene, SCENE_RANKING);
    for (int i = 0; i < 50; i++) {
        step();
    }
    EXPECT_TRUE(shows_text(4, 45, " 1.NO ENTRY"));
    press_and_release(10, 300);
    EXPECT_EQ(effects(), std::vector<int32_t>{15});
    EXPECT_EQ(wait_out(SCENE_TITLE_STILL, 5), 1);
    ASSERT_EQ(g_scene, SCENE_MENU);

    // A game left alone until the ship is lost, then the result and a quick retry.
    press_and_release(120, 166);
    ASSERT_EQ(g_scene, SCENE_GET_READY);
    EXPECT_EQ(wait_out(SCENE_GET_READY, 100), 63);
    ASSERT_EQ(g_scene, SCENE_BATTLE);
    wait_out(SCENE_BATTLE, 100000);
    ASSERT_EQ(g_scene, SCENE_RESULT);
    step();
    EXPECT_TRUE(shows_text(64, 303, "TOUCH TO RETRY"));
    EXPECT_STREQ(g_ranking[0].date, "14-MAR-2026"); // the fixture's fixed clock
    press_and_release(120, 160);
    ASSERT_EQ(g_scene, SCENE_RETRY_READY);
    EXPECT_EQ(wait_out(SCENE_RETRY_READY, 100), 32);
    EXPECT_EQ(g_scene, SCENE_BATTLE);

    const std::map<int32_t, int32_t> expected_frames = {
        {SCENE_SOUND_SELECT, 3},
        {SCENE_ATTRACT_START, 2},
        {SCENE_LOGO, 153},
        {SCENE_TITLE_SETUP, 1},
        {SCENE_TITLE, 331},
        {SCENE_TITLE_STILL, 3},
        {SCENE_MENU, 6},
        {SCENE_GET_READY, 63},
        {SCENE_BATTLE, 1681},
        {SCENE_RANKING, 52},
        {SCENE_RESULT, 3},
        {SCENE_CONFIG, 5},
        {SCENE_RETRY_READY, 32},
    };
    EXPECT_EQ(frames_in_, expected_frames);
    // Every host call of the run, in order, with the game's row dated 14-MAR-2026 by the
    // fixture's clock; a change anywhere in it shows here.
    EXPECT_EQ(hash_, 10262739205912674737ull);
    // The same run counted by operation: when the hash moves, these say which calls did.
    const CallCounts expected_calls = {
        {"zol_boxBG", 1},        {"zol_boxSP", 52},   {"zol_boxfBG", 19},  {"zol_boxfSP", 151},   {"zol_bstop", 2},
        {"zol_circleSP", 19104}, {"zol_clear", 6},    {"zol_eff", 1158},   {"zol_effstopA", 2},   {"zol_lineSP", 1217},
        {"zol_pixelSP", 374655}, {"zol_putBG", 4140}, {"zol_putBG2", 269}, {"zol_putSP", 269208}, {"zol_putSPM", 63},
        {"zol_rand", 30646},     {"zol_rands", 6},    {"zol_setmute", 1},  {"zol_sin", 19104},    {"zol_touch", 2269},
    };
    EXPECT_EQ(calls_, expected_calls);
}
