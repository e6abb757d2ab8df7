// The configuration screen: both layers, value boxes, muting, odd saved values, RETURN saving.
#include "tests/front/screen_reader.h"

#include <cstdio>
#include <cstring>

#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/save/save.h"
#include "game/scene/scene.h"

// Rows count from 0 in the order sound, input, guide, quick retry, which is also the order of the
// fields in g_config. The tests lean on that order both for screen positions and for reaching a
// setting by its row number.
class ConfigTest : public FrontTest {
protected:
    // Loads these settings from CONFIG.DAT and opens the screen.
    void open_with(int32_t sound, int32_t input, int32_t guide, int32_t quick_retry) {
        // The file has to be written before the restart that reads it. The closing frame draws the
        // background, so the touches a test makes next fall on later frames.
        write_config(sound, input, guide, quick_retry);
        restart();
        enter(SCENE_CONFIG);
        frame();
    }
    // Rows are 40 pixels apart and values 60: value v has its left edge at 124 + 60 * v. Row 2
    // with value 1 is framed from 184,130 to 233,157.
    static void expect_frame(int32_t row, int32_t left) {
        EXPECT_TRUE(has_call(RT_OP_BOXSP, {left, 50 + 40 * row, left + 49, 77 + 40 * row, 111}))
            << "row " << row << " left " << left;
    }
    // A file that does not exist reads as an empty string, which is how the tests below tell that
    // nothing was saved.
    std::string saved_config(void) const { return read_file("CONFIG.DAT"); }
    // The saved file is compared with the raw bytes of the settings in memory, so a change to the
    // struct's layout changes the file as well.
    static std::string config_bytes(void) { return std::string((const char *)&g_config, sizeof g_config); }
};

TEST_F(ConfigTest, FirstFrameDrawsTheFixedPartOnTheBackground) {
    open_with(0, 1, 1, 0);
    EXPECT_EQ(count(RT_OP_PUTBG), 300u);
    EXPECT_TRUE(shows_text(52, 20, "- CONFIGURATION -", RT_OP_PUTBG2));
    const struct {
        int32_t y;
        const char *label, *off;
        int32_t off_x;
        const char *on;
        int32_t on_x;
    } rows[] = {
        {60, "SOUND", "OFF", 138, "ON", 202},
        {100, "INPUT", "POINT", 130, "SLIDE", 190},
        {140, "GUIDE", "OFF", 138, "ON", 202},
        {180, "QUICK RETRY", "OFF", 138, "ON", 202},
    };
    for (const auto &r : rows) {
        EXPECT_TRUE(shows_text(10, r.y, r.label, RT_OP_PUTBG2)) << r.label;
        EXPECT_TRUE(shows_text(r.off_x, r.y, r.off, RT_OP_PUTBG2)) << r.label;
        EXPECT_TRUE(shows_text(r.on_x, r.y, r.on, RT_OP_PUTBG2)) << r.label;
    }
    EXPECT_TRUE(has_call(RT_OP_BOXFBG, {60, 278, 180, 310, 8}));
    EXPECT_TRUE(has_call(RT_OP_BOXBG, {60, 278, 180, 310, 55}));
    // Both calls cover the same rectangle, so the fill has to come first or it would paint over
    // the outline.
    EXPECT_LT(find_call(RT_OP_BOXFBG, {60, 278, 180, 310, 8}), find_call(RT_OP_BOXBG, {60, 278, 180, 310, 55}));
    EXPECT_TRUE(shows_text(97, 291, "RETURN", RT_OP_PUTBG2));
    // The selected values, framed on the sprite layer; no status line.
    expect_frame(0, 124);
    expect_frame(1, 184);
    expect_frame(2, 184);
    expect_frame(3, 124);
    EXPECT_EQ(count(RT_OP_BOXSP), 4u);
    EXPECT_TRUE(frame_texts(RT_OP_PUTSP).empty());
    EXPECT_EQ(g_frame, 1);
    // Later frames draw only the frames.
    frame();
    EXPECT_EQ(count(RT_OP_PUTBG) + count(RT_OP_PUTBG2) + count(RT_OP_BOXFBG), 0u);
    EXPECT_EQ(count(RT_OP_BOXSP), 4u);
    // The counter stays at 1 on the second frame instead of rising, in step with the background
    // being drawn just once.
    EXPECT_EQ(g_frame, 1);
}

TEST_F(ConfigTest, ValueBoxesReachOnePixelBeyondTheirFrames) {
    struct Case {
        int32_t row, from, x, y, to;
    } cases[] = {
        // From 0, the value 1 box: x 183 to 234.
        {1, 0, 183, 104, 1},
        {1, 0, 234, 104, 1},
        {1, 0, 182, 104, 0},
        {1, 0, 235, 104, 0},
        // From 1, the value 0 box: x 123 to 174.
        {3, 1, 123, 184, 0},
        {3, 1, 174, 184, 0},
        {3, 1, 122, 184, 1},
        {3, 1, 175, 184, 1},
        // Each band runs from 49 + 40k to 78 + 40k.
        {2, 0, 210, 129, 1},
        {2, 0, 210, 158, 1},
        {2, 0, 210, 128, 0},
        {2, 0, 210, 159, 0},
        {0, 1, 150, 49, 0},
        {0, 1, 150, 78, 0},
        {0, 1, 150, 48, 1},
        {0, 1, 150, 79, 1},
        // The selected value itself does nothing.
        {1, 0, 150, 104, 0},
        {3, 1, 210, 184, 1},
    };
    for (const Case &c : cases) {
        int32_t values[4] = {0, 0, 0, 0};
        values[c.row] = c.from;
        // Each case reopens the screen from a fresh file, so a value changed by one case cannot
        // leak into the next.
        open_with(values[0], values[1], values[2], values[3]);
        // Steps from the first setting to the row's own, so row 2 reaches the guide. This works
        // only while the four settings lie side by side as int32_t in row order.
        int32_t *setting = &g_config.sound + c.row;
        tap(c.x, c.y);
        EXPECT_EQ(*setting, c.to) << c.row << " at " << c.x << "," << c.y;
        size_t effects_seen = count(RT_OP_EFF);
        bool changed = c.to != c.from;
        // The sound row is silent when switched off.
        bool heard = changed && !(c.row == 0 && c.to == 0);
        EXPECT_EQ(effects_seen, heard ? 1u : 0u) << c.row << " at " << c.x << "," << c.y;
        for (int32_t other = 0; other < 4; other++) {
            if (other != c.row) {
                EXPECT_EQ((&g_config.sound)[other], 0) << other;
            }
        }
        // Form B finds the release again: it lands on the value just chosen.
        frame();
        // If choosing the selected value counted as a change, the repeated release would play the
        // effect again on each idle frame.
        EXPECT_EQ(*setting, c.to);
        EXPECT_EQ(count(RT_OP_EFF), 0u);
        EXPECT_EQ(g_scene, SCENE_CONFIG);
    }
}

TEST_F(ConfigTest, SoundOffMutesSilentlyAndSoundOnUnmutesBeforeEffectOne) {
    open_with(1, 0, 0, 0);
    tap(150, 60);
    EXPECT_EQ(g_config.sound, 0);
    EXPECT_EQ(mutes(), std::vector<int32_t>{1});
    EXPECT_TRUE(effects().empty());
    frame(1, 210, 60);
    frame(0, 0, 0);
    EXPECT_EQ(g_config.sound, 1);
    int32_t unmute = find_call(RT_OP_SETMUTE, {0});
    int32_t effect = find_call(RT_OP_EFF, {1});
    // A missing call would give a negative index and let the order check pass, so the unmute must
    // be found first. It has to precede the effect, which would otherwise be played while still
    // muted.
    ASSERT_GE(unmute, 0);
    EXPECT_GT(effect, unmute);
    EXPECT_EQ(count(RT_OP_EFF), 1u);
    // Other rows play effect 1 both ways and leave the mute alone.
    tap(210, 140);
    tap(150, 140);
    EXPECT_EQ(g_config.guide, 0);
    EXPECT_EQ(effects(), std::vector<int32_t>{1});
    EXPECT_TRUE(mutes().empty());
}

TEST_F(ConfigTest, TheFrameMovesOnTheFrameAfterAChange) {
    open_with(0, 0, 0, 0);
    frame(1, 210, 100);
    frame(0, 0, 0);
    EXPECT_EQ(g_config.input, 1);
    // The setting is already 1, yet this frame still shows 0 as selected: the frames are drawn
    // before the tap is handled.
    expect_frame(1, 124);
    // Touching the corner, outside every box, also replaces the release that would otherwise be
    // found again.
    frame(1, 0, 0);
    expect_frame(1, 184);
}

TEST_F(ConfigTest, AValueOfTwoFromTheFileCountsAsOnAndItsFrameStandsOffBothLabels) {
    open_with(0, 0, 2, 0);
    // The same spacing gives 124 + 60 * 2 = 244 as the left edge.
    EXPECT_TRUE(has_call(RT_OP_BOXSP, {244, 130, 293, 157, 111}));
    tap(210, 140);
    // Tapping ON keeps the 2 rather than turning it into 1, since any value but 0 already counts
    // as on.
    EXPECT_EQ(g_config.guide, 2);
    EXPECT_EQ(count(RT_OP_EFF), 0u);
    tap(150, 140);
    EXPECT_EQ(g_config.guide, 0);
    EXPECT_EQ(effects(), std::vector<int32_t>{1});
    // A value far out of range draws its frame without trouble.
    open_with(0, INT32_MIN, INT32_MAX, 0);
    // Only the number of frames is checked, not where the extreme values put them.
    EXPECT_EQ(count(RT_OP_BOXSP), 4u);
}

TEST_F(ConfigTest, ReturnLightsWhileTouchedAndSlidingOffLeavesTheScreen) {
    restart();
    // With the file removed, an empty read at the end proves that nothing was written.
    std::remove((dir_ + "/CONFIG.DAT").c_str());
    enter(SCENE_CONFIG);
    frame();
    frame(1, 120, 295);
    EXPECT_TRUE(has_call(RT_OP_BOXFSP, {60, 278, 180, 310, 15}));
    EXPECT_TRUE(has_call(RT_OP_BOXSP, {60, 278, 180, 310, 63}));
    EXPECT_TRUE(shows_text(97, 291, "RETURN"));
    EXPECT_LT(find_call(RT_OP_BOXSP, {60, 278, 180, 310, 63}), find_text(97, 291, "RETURN"));
    // At y 250 the touch is above RETURN, whose hit area starts at 277, and below the last row's
    // band, which ends at 198.
    frame(1, 120, 250);
    EXPECT_EQ(count(RT_OP_BOXFSP), 0u);
    frame(0, 0, 0);
    // The release is found again on this idle frame, still at the last touched place, and must
    // miss RETURN a second time.
    frame();
    EXPECT_EQ(g_scene, SCENE_CONFIG);
    EXPECT_EQ(saved_config(), "") << "left untouched without RETURN";
}

TEST_F(ConfigTest, ReturnSavesEvenWithoutAChangeAndGoesBackToTheTitle) {
    struct Case {
        int32_t x, y;
        bool hits;
    } cases[] = {{59, 277, true},
                 {181, 311, true},
                 {120, 295, true},
                 {58, 295, false},
                 {182, 295, false},
                 {120, 276, false},
                 {120, 312, false}};
    for (const Case &c : cases) {
        restart();
        std::remove((dir_ + "/CONFIG.DAT").c_str());
        // Set in memory after the restart, so the file can match only if RETURN writes the current
        // settings.
        g_config = {1, 1, 0, 1};
        enter(SCENE_CONFIG);
        frame(1, c.x, c.y);
        frame(0, 0, 0);
        if (!c.hits) {
            EXPECT_EQ(g_scene, SCENE_CONFIG) << c.x << "," << c.y;
            EXPECT_EQ(saved_config(), "") << c.x << "," << c.y;
            continue;
        }
        EXPECT_EQ(saved_config(), config_bytes()) << c.x << "," << c.y;
        EXPECT_EQ(effects(), std::vector<int32_t>{15});
        EXPECT_EQ(g_scene, SCENE_TITLE_STILL);
        EXPECT_EQ(g_frame, 1);
        // The OR is zero only when all three fields are. A record left in place would be found as
        // a tap on RETURN as soon as the screen opened again.
        EXPECT_EQ(g_config_touch.pressed | g_config_touch.x | g_config_touch.y, 0);
    }
}

TEST_F(ConfigTest, ComingBackRedrawsTheBackgroundAndShowsTheValuesInMemory) {
    open_with(0, 0, 1, 0);
    tap(210, 184);
    tap(120, 295);
    ASSERT_EQ(g_scene, SCENE_TITLE_STILL);
    frame();
    ASSERT_EQ(g_scene, SCENE_MENU);
    tap(120, 246);
    ASSERT_EQ(g_scene, SCENE_CONFIG);
    frame();
    EXPECT_EQ(count(RT_OP_PUTBG), 300u);
    // Row 3 framed at 184 is quick retry on, as chosen before leaving.
    expect_frame(3, 184);
    // The change was saved when RETURN was tapped, and a fresh start reads it.
    restart();
    EXPECT_EQ(g_config.quick_retry, 1);
}
