// The sound choice: its drawing, its two hit boxes, and what a tap sets.
#include "tests/front/screen_reader.h"

#include "game/front/front.h"
#include "game/save/save.h"
#include "game/scene/scene.h"

using SoundSelectTest = FrontTest;

TEST_F(SoundSelectTest, ShowsPromptButtonsAndLabelsWithoutStatusOrSound) {
    frame();
    EXPECT_TRUE(shows_text(72, 130, "SELECT SOUND"));
    EXPECT_TRUE(shows_text(84, 174, "OFF"));
    EXPECT_TRUE(shows_text(136, 174, "ON"));
    std::vector<RtCall> boxes = calls_of(RT_OP_BOXSP);
    ASSERT_EQ(boxes.size(), 4u);
    // OFF inner, OFF outer, ON inner, ON outer.
    const int32_t expected[4][5] = {
        {78, 164, 112, 190, 108}, {76, 162, 114, 192, 104}, {126, 164, 160, 190, 108}, {124, 162, 162, 192, 104}};
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(std::equal(expected[i], expected[i] + 5, boxes[i].args)) << i;
    }
    EXPECT_EQ(count(RT_OP_BOXFSP), 0u);
    EXPECT_EQ(status_line(), "");
    EXPECT_EQ(count(RT_OP_EFF), 0u);
    // The labels stand on the buttons.
    EXPECT_GT(find_text(84, 174, "OFF"), find_call(RT_OP_BOXSP, {124, 162, 162, 192, 104}));
}

TEST_F(SoundSelectTest, ReleaseSelectsByTheLastTouchedPosition) {
    struct Case {
        int32_t x, y;
        int32_t choice; // -1 nothing, 0 OFF, 1 ON
    } cases[] = {
        {75, 170, 0},
        {74, 170, -1},
        {115, 170, 0},
        {116, 170, -1},
        {122, 170, -1},
        {123, 170, 1},
        {163, 170, 1},
        {164, 170, -1},
        {90, 160, -1},
        {90, 161, 0},
        {90, 193, 0},
        {90, 194, -1},
        {140, 160, -1},
        {140, 161, 1},
        {140, 193, 1},
        {140, 194, -1},
    };
    for (const Case &c : cases) {
        // CONFIG.DAT holds a value that neither button stores.
        write_config(7, 0, 1, 0);
        restart();
        frame(1, c.x, c.y);
        frame(0, 200, 300); // the release frame reports somewhere else
        std::vector<int32_t> muted = mutes();
        EXPECT_EQ(count(RT_OP_EFF), 0u);
        if (c.choice < 0) {
            EXPECT_TRUE(muted.empty()) << c.x << "," << c.y;
            EXPECT_EQ(g_config.sound, 7) << c.x << "," << c.y;
            EXPECT_EQ(g_scene, SCENE_SOUND_SELECT) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(muted, std::vector<int32_t>{c.choice == 0 ? 1 : 0}) << c.x << "," << c.y;
            EXPECT_EQ(g_config.sound, c.choice) << c.x << "," << c.y;
            EXPECT_EQ(g_scene, SCENE_ATTRACT_START) << c.x << "," << c.y;
        }
    }
}

TEST_F(SoundSelectTest, ButtonFillsWhileTouchedInsideAndOnTheTapFrame) {
    frame(1, 90, 170);
    EXPECT_TRUE(has_call(RT_OP_BOXFSP, {79, 165, 111, 189, 15}));
    EXPECT_EQ(count(RT_OP_BOXFSP), 1u);
    frame(1, 150, 180);
    EXPECT_TRUE(has_call(RT_OP_BOXFSP, {127, 165, 159, 189, 15}));
    EXPECT_EQ(count(RT_OP_BOXFSP), 1u);
    // Sliding off both boxes before the release selects nothing.
    frame(1, 120, 250);
    EXPECT_EQ(count(RT_OP_BOXFSP), 0u);
    frame(0, 0, 0);
    EXPECT_EQ(count(RT_OP_BOXFSP), 0u);
    EXPECT_EQ(count(RT_OP_SETMUTE), 0u);
    frame(0, 0, 0);
    EXPECT_EQ(g_scene, SCENE_SOUND_SELECT);
    // The tap frame lights the chosen button as it acts.
    frame(1, 100, 180);
    frame(0, 0, 0);
    EXPECT_TRUE(has_call(RT_OP_BOXFSP, {79, 165, 111, 189, 15}));
    EXPECT_EQ(mutes(), std::vector<int32_t>{1});
}

TEST_F(SoundSelectTest, ShownAtEveryStartWhateverTheSavedSettingsHold) {
    for (int32_t sound : {0, 1, 2}) {
        write_config(sound, 1, 1, 1);
        restart();
        EXPECT_EQ(g_config.sound, sound);
        frame();
        EXPECT_TRUE(shows_text(72, 130, "SELECT SOUND")) << sound;
        EXPECT_EQ(count(RT_OP_SETMUTE), 0u) << sound;
        frame();
        EXPECT_EQ(g_scene, SCENE_SOUND_SELECT) << sound;
        // Tapping ON leads into the attract sequence; CONFIG.DAT is not written.
        tap(140, 180);
        EXPECT_EQ(g_config.sound, 1);
        EXPECT_EQ(read_file("CONFIG.DAT").substr(0, 4), std::string((const char *)&sound, 4));
        frame();
        EXPECT_EQ(g_scene, SCENE_LOGO);
        EXPECT_EQ(effects(), std::vector<int32_t>{16});
    }
}
