// Window scale, letterbox and window-to-screen mapping of the desktop player.
#include <gtest/gtest.h>
#include <stdint.h>
#include "runtime/frontend/viewport.h"

TEST(WindowScale, LargestWholeScaleThatFitsTheDesktopButAtLeastTwo) {
    struct Case {
        int32_t w, h, scale;
    };
    const Case cases[] = {
        {1920, 1016, 3}, // full HD less the panels: height decides
        {1280, 960, 3},  // exactly three times the height
        {1280, 959, 2},  // one pixel short of three
        {720, 4000, 3},  // a tall desktop: width decides
        {1024, 768, 2},
        {800, 600, 2}, // too small even for two: still two
        {0, 0, 2},
        {-5, 200, 2},
        {3840, 2096, 6},
        {100000, 100000, VIEW_MAX_SCALE},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pick_window_scale(c.w, c.h), c.scale) << c.w << " x " << c.h;
    }
}

TEST(Letterbox, PictureIsWholePixelAndCentred) {
    struct Case {
        int32_t w, h;
        Viewport view;
    };
    const Case cases[] = {
        {480, 640, {0, 0, 2}},
        {481, 641, {0, 0, 2}}, // odd spare pixel goes right and below
        {500, 640, {10, 0, 2}},
        {1000, 700, {260, 30, 2}}, // wide window: bars left and right
        {720, 2000, {0, 520, 3}},  // tall window: bars above and below
        {719, 959, {119, 159, 2}}, // a pixel short of 3 both ways: 2, centred
        {240, 320, {0, 0, 1}},
        {200, 300, {-20, -10, 1}}, // smaller than the screen: scale 1, cut at the edges
        {0, 0, {-120, -160, 1}},
    };
    for (const Case &c : cases) {
        const Viewport v = fit_viewport(c.w, c.h);
        EXPECT_EQ(v.x, c.view.x) << c.w << " x " << c.h;
        EXPECT_EQ(v.y, c.view.y) << c.w << " x " << c.h;
        EXPECT_EQ(v.scale, c.view.scale) << c.w << " x " << c.h;
    }
}

TEST(Letterbox, HugeWindowSizesStayInRange) {
    const Viewport v = fit_viewport(INT32_MAX, INT32_MAX);
    EXPECT_EQ(v.scale, INT32_MAX / 320);
    EXPECT_GE(v.x, 0);
    EXPECT_GE(v.y, 0);
}

TEST(WindowToScreen, EveryWindowPixelOfAScreenPixelMapsBackToIt) {
    const Viewport view{10, 20, 3};
    for (int32_t sy : {0, 1, 159, 319}) {
        for (int32_t sx : {0, 1, 120, 239}) {
            for (int32_t d = 0; d < 3; ++d) {
                int32_t x = -99, y = -99;
                window_to_screen(view, 10 + sx * 3 + d, 20 + sy * 3 + d, &x, &y);
                EXPECT_EQ(x, sx);
                EXPECT_EQ(y, sy);
            }
        }
    }
}

TEST(WindowToScreen, PositionsOutsideThePictureReachTheGameOutsideTheScreen) {
    const Viewport view{10, 20, 3};
    struct Case {
        int32_t wx, wy, sx, sy;
    };
    const Case cases[] = {
        {9, 19, -1, -1}, // the window pixel just left of and above the picture
        {7, 17, -1, -1},
        {6, 16, -2, -2},
        {0, 0, -4, -7},
        {10 + 720, 20 + 960, 240, 320}, // just right of and below the picture
        {2000, 20, 663, 0},
    };
    for (const Case &c : cases) {
        int32_t x, y;
        window_to_screen(view, c.wx, c.wy, &x, &y);
        EXPECT_EQ(x, c.sx) << c.wx;
        EXPECT_EQ(y, c.sy) << c.wy;
    }
}

TEST(WindowToScreen, ExtremePositionsDoNotOverflow) {
    const Viewport view{INT32_MAX, INT32_MIN, 1};
    int32_t x, y;
    window_to_screen(view, INT32_MIN, INT32_MAX, &x, &y);
    EXPECT_LT(x, 0);
    EXPECT_GT(y, 0);
    window_to_screen(Viewport{0, 0, 0}, 5, 7, &x, &y); // a zero scale is read as 1
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
}

TEST(WindowScale, AScaleThatDoesNotFitIsLoweredToTheLargestThatDoes) {
    struct Case {
        int32_t wanted, w, h, scale;
    };
    const Case cases[] = {
        {9, 1024, 704, 2}, // the 1024 x 768 desktop less the title bar's room
        {2, 1024, 704, 2}, // fits as it is
        {3, 1920, 1016, 3},
        {5, 1920, 1016, 3},
        {4, 720, 4000, 3}, // a tall desktop: width decides
        {16, 200, 200, 1}, // nothing fits: still 1
        {1, 100000, 100000, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fit_window_scale(c.wanted, c.w, c.h), c.scale) << c.wanted << " in " << c.w << " x " << c.h;
    }
}
