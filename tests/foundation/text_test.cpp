// Bitmap text cells and the status line.
#include <gtest/gtest.h>
#include "game/battle/battle.h"
#include "game/draw/text.h"
#include "game/state/state.h"
#include "tests/support/module_state.h"

using Lines = std::vector<std::string>;

class TextTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        rt_begin_frame();
    }
};

TEST_F(TextTest, EachByteCopiesItsFontCellAndAdvancesEightPixels) {
    put_text(8, 3, "A 0");
    EXPECT_EQ(calls(), (Lines{"zol_putSP(0,8,8,8,8,8,3)", "zol_putSP(0,0,0,8,8,16,3)", "zol_putSP(0,128,0,8,8,24,3)"}));
}

TEST_F(TextTest, ControlAndHighBytesUseTheFourthRowAndWrapBy128) {
    put_text(0, 0, "%c%c%c", 1, (char)0xC1, (char)0x80);
    // 1 -> cell 97 (row 3), 0xC1 draws like 'A', 0x80 like byte 0 (cell 96).
    EXPECT_EQ(calls(), (Lines{"zol_putSP(0,8,24,8,8,0,0)", "zol_putSP(0,8,8,8,8,8,0)", "zol_putSP(0,0,24,8,8,16,0)"}));
}

TEST_F(TextTest, EmptyTextDrawsNothingAndBackgroundTextUsesTheSecondBackgroundCopy) {
    put_text(10, 10, "%s", "");
    EXPECT_TRUE(calls().empty());
    put_text_bg(-4, 200, "%d", 7);
    EXPECT_EQ(calls(), (Lines{"zol_putBG2(0,184,0,8,8,-4,200)"}));
}

TEST_F(TextTest, OverlongTextIsCutAt255Characters) {
    std::string long_text(400, 'B');
    put_text(0, 0, "%s", long_text.c_str());
    EXPECT_EQ(count(RT_OP_PUTSP), 255u);
}

// The status line as the 28 characters it draws, read back from the cells.
static std::string status_text(void) {
    size_t n = 0;
    const RtCall *list = rt_calls(&n);
    std::string text;
    for (size_t i = 0; i < n; i++) {
        int32_t cell = list[i].args[1] / 8 + 32 * (list[i].args[2] / 8);
        text += (char)(cell + 32);
    }
    return text;
}

TEST_F(TextTest, StatusLineShowsScoresTimesTenAndTheLevelPlusOne) {
    struct Case {
        uint32_t score, hiscore;
        int32_t level;
        const char *text;
        uint32_t score_after, hiscore_after;
    } cases[] = {
        {0, 0, 0, "SC       00 HI       00 LV 1", 0, 0},
        {100000000, 5, 0, "SC999999990 HI999999990 LV 1", 99999999, 99999999},
        {1234, 1234, 15, "SC    12340 HI    12340 LV16", 1234, 1234},
        {1235, 1234, 3, "SC    12350 HI    12350 LV 4", 1235, 1235},
        // A high score read from a file is never clamped and widens the line.
        {7, 300000000, 0, "SC       70 HI3000000000 LV 1", 7, 300000000},
        {7, 4000000000u, 0, "SC       70 HI40000000000 LV 1", 7, 4000000000u},
    };
    for (const Case &c : cases) {
        rt_begin_frame();
        g_score = c.score;
        g_hiscore = c.hiscore;
        g_level = c.level;
        draw_status();
        EXPECT_EQ(status_text(), c.text);
        EXPECT_EQ(g_score, c.score_after);
        EXPECT_EQ(g_hiscore, c.hiscore_after);
        size_t n = 0;
        const RtCall *list = rt_calls(&n);
        ASSERT_GT(n, 0u);
        EXPECT_EQ(list[0].args[5], 8);
        EXPECT_EQ(list[0].args[6], 3);
    }
}

// The status line is built without the formatted printing it stands for: the same calls as
// put_text with its format, for every width the numbers take and for levels outside 0..15.
TEST_F(TextTest, StatusLineDrawsWhatItsFormatWouldDraw) {
    const uint32_t scores[] = {0, 9, 10, 12345678, 99999999, 100000000, 4294967295u};
    const int32_t levels[] = {0, 8, 15, 98, 99, -1, -2, -11, 2147483646, -2147483647 - 1};
    for (uint32_t hiscore : scores) {
        for (int32_t level : levels) {
            g_score = 7;
            g_hiscore = hiscore;
            g_level = level;
            rt_begin_frame();
            draw_status(); // raises the high score to the score first
            const Lines drawn = calls();
            rt_begin_frame();
            put_text(8, 3, "SC%8u0 HI%8u0 LV%2d", g_score, g_hiscore, (int32_t)((uint32_t)level + 1));
            EXPECT_EQ(drawn, calls()) << "high score " << hiscore << ", level " << level;
        }
    }
}

// The line is drawn every frame from what it was built from last: a change of any one number
// shows on the frame it is made, and the same numbers draw the same line again.
TEST_F(TextTest, StatusLineFollowsEachNumberFromOneFrameToTheNext) {
    struct Step {
        uint32_t score, hiscore;
        int32_t level;
        const char *text;
    } steps[] = {
        {5, 50, 2, "SC       50 HI      500 LV 3"},
        {5, 50, 2, "SC       50 HI      500 LV 3"},
        {6, 50, 2, "SC       60 HI      500 LV 3"},
        {6, 51, 2, "SC       60 HI      510 LV 3"},
        {6, 51, 3, "SC       60 HI      510 LV 4"},
        {52, 51, 3, "SC      520 HI      520 LV 4"},
        {5, 50, 2, "SC       50 HI      500 LV 3"},
    };
    for (const Step &s : steps) {
        g_score = s.score;
        g_hiscore = s.hiscore;
        g_level = s.level;
        rt_begin_frame();
        draw_status();
        EXPECT_EQ(status_text(), s.text) << "score " << s.score << ", high score " << s.hiscore << ", level "
                                         << s.level;
    }
}
