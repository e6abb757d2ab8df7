// Long runs on random input with damaged saved files: state stays in range, nothing crashes.
#include <gtest/gtest.h>
#include "game/battle/battle.h"
#include "game/save/save.h"
#include "game/scene/scene.h"
#include "game/state/state.h"
#include "tests/support/module_state.h"
#include "tests/support/test_random.h"

// The sanitizer build turns any undefined behaviour on the way into a failure.
class LongRunTest : public ModuleTest {
protected:
    // Touches in bursts at random places, sometimes far off the screen, and host pauses now and
    // then, each left again by RESUME or RESET. Returns the scenes passed through, as a bit mask.
    uint32_t run(uint32_t seed, int32_t frames) {
        TestRandom random(seed);
        int32_t pressed = 0, x = 0, y = 0;
        uint32_t visited = 0;
        for (int32_t i = 0; i < frames; i++) {
            if (rt_paused()) {
                int32_t choice_y = random.below(100) < 75 ? 150 : 175;
                frame(1, 120, choice_y);
                frame(0, 120, choice_y);
                pressed = 0;
                continue;
            }
            int32_t roll = random.below(100);
            if (roll < 6) {
                pressed = !pressed;
                x = random.range(-20, 260);
                y = random.range(-20, 340);
            } else if (roll < 7) {
                x = random.any();
                y = random.any();
            } else if (roll < 40 && pressed) {
                x += random.below(100) % 7 - 3;
            }
            if (random.below(100) == 0 && random.below(100) < 10) {
                rt_request_pause();
            }
            frame(pressed, x, y);
            visited |= 1u << (g_scene & 31);
            EXPECT_GE(g_scene, 0);
            EXPECT_LT(g_scene, SCENE_COUNT);
            EXPECT_GE(g_level, 0);
            EXPECT_LE(g_level, 15);
            EXPECT_GE(g_ship_x, 0);
            EXPECT_LE(g_ship_x, 216);
        }
        EXPECT_FALSE(rt_ended());
        return visited;
    }
};

constexpr uint32_t scene_bit(SceneId s) { return 1u << s; }

TEST_F(LongRunTest, RandomTouchesThroughEveryScreenStayInRange) {
    rt_start(&kLinkedGame);
    uint32_t visited = run(1, 40000);
    for (SceneId s : {SCENE_ATTRACT_START,
                      SCENE_LOGO,
                      SCENE_MENU,
                      SCENE_GET_READY,
                      SCENE_BATTLE,
                      SCENE_RESULT,
                      SCENE_RANKING,
                      SCENE_CONFIG}) {
        EXPECT_NE(visited & scene_bit(s), 0u) << "scene " << s << " never reached";
    }
}

TEST_F(LongRunTest, DamagedFilesAndOddSettingsStillPlay) {
    write_file("SCORE.DAT", std::string(300, '\xff') + std::string(7, '\x80'));
    write_file("CONFIG.DAT", std::string("\x01\0\0\0\x00\0\0\x80\x05\0\0\0\xff\xff\xff\xff", 16));
    rt_start(&kLinkedGame);
    EXPECT_EQ(g_config.input, INT32_MIN);
    uint32_t visited = run(2, 40000);
    EXPECT_NE(visited & scene_bit(SCENE_BATTLE), 0u);
    EXPECT_NE(visited & scene_bit(SCENE_RESULT), 0u);
}
