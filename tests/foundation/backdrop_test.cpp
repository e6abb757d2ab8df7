// The sea backdrop, the pattern fill and the wipe tiles, as pixels and calls.
#include <gtest/gtest.h>
#include <vector>
#include "game/draw/backdrop.h"
#include "tests/support/module_state.h"

class BackdropTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // A sheet whose pixels tell their region: each 8 x 8 cell gets its own index.
        std::vector<uint8_t> sheet(256 * 256);
        for (int y = 0; y < 256; y++) {
            for (int x = 0; x < 256; x++) {
                sheet[y * 256 + x] = (uint8_t)(1 + (x / 8 + 32 * (y / 8)) % 250);
            }
        }
        rt_set_sheet(0, sheet.data());
        rt_begin_frame();
    }
    static uint8_t cell_colour(int u, int v) { return (uint8_t)(1 + (u / 8 + 32 * (v / 8)) % 250); }
    static uint8_t bg(int x, int y) { return rt_background()[y * RT_SCREEN_W + x]; }
};

TEST_F(BackdropTest, BackdropPaintsSkyBandsClearBandSeaAndFloor) {
    draw_backdrop();
    EXPECT_EQ(count(RT_OP_CLEAR), 1u);
    EXPECT_EQ(count(RT_OP_BOXFBG), 6u);
    EXPECT_EQ(count(RT_OP_PUTBG), 780u);
    for (int x : {0, 119, 239}) {
        EXPECT_EQ(bg(x, 0), 6);
        EXPECT_EQ(bg(x, 11), 6);
        EXPECT_EQ(bg(x, 12), 5);
        EXPECT_EQ(bg(x, 60), 1);
        // Box corners are both included, so the last band also covers row 72.
        EXPECT_EQ(bg(x, 72), 1);
        EXPECT_EQ(bg(x, 73), 16);
        EXPECT_EQ(bg(x, 111), 16);
        EXPECT_EQ(bg(x, 112), cell_colour(184, 72));
        EXPECT_EQ(bg(x, 303), cell_colour(184, 72));
        EXPECT_EQ(bg(x, 304), cell_colour(192, 72));
        EXPECT_EQ(bg(x, 311), cell_colour(192, 72));
        EXPECT_EQ(bg(x, 312), cell_colour(200, 72));
        EXPECT_EQ(bg(x, 319), cell_colour(200, 72));
    }
}

TEST_F(BackdropTest, PatternFillCoversTheBackgroundWithTheTile) {
    fill_background();
    EXPECT_EQ(count(RT_OP_PUTBG), 300u);
    EXPECT_EQ(bg(0, 0), cell_colour(184, 112));
    EXPECT_EQ(bg(239, 319), cell_colour(192, 120));
    EXPECT_EQ(bg(24, 40), cell_colour(192, 120));
}

TEST_F(BackdropTest, WipeStepsPickTheirTileFromTwoRowsOfSixteen) {
    struct Case {
        int step, u, v;
    } cases[] = {{0, 0, 184}, {15, 240, 184}, {16, 0, 200}, {31, 240, 200}, {5, 80, 184}};
    for (const Case &c : cases) {
        rt_begin_frame();
        draw_wipe(c.step);
        size_t n = 0;
        const RtCall *list = rt_calls(&n);
        ASSERT_EQ(n, 300u);
        EXPECT_EQ(list[0].args[1], c.u) << c.step;
        EXPECT_EQ(list[0].args[2], c.v) << c.step;
        // Columns outer, rows inner: the second stamp is one tile lower.
        EXPECT_EQ(list[1].args[5], 0);
        EXPECT_EQ(list[1].args[6], 16);
        EXPECT_EQ(list[299].args[5], 224);
        EXPECT_EQ(list[299].args[6], 304);
    }
    // The wipe is on the sprite layer only: the background is untouched.
    rt_begin_frame();
    draw_wipe(31);
    EXPECT_EQ(rt_background()[0], 0);
    EXPECT_EQ(rt_sprites()[0], cell_colour(240, 200));
}
