// Boxes, lines, circles, pixels and clearing: shapes, end points and clipping.
#include <cstdlib>
#include "tests/runtime/core_fixture.h"

namespace {

// Compares the drawn shapes with pixel sets computed by separate, simpler rules. Each helper
// builds the set of on-screen pixels that a box, line or circle should cover, and the test draws
// the shape and compares the set with drawn_sprites. Since sprites pile up within a frame, tests
// that draw several shapes in turn call rt_begin_frame between them. Products of extents near 2^32
// don't fit 64 bits, so the line and large-circle rules work in this 128-bit type.
__extension__ typedef __int128 Wide;

// ---- Boxes ------------------------------------------------------------------

Pixels box_pixels(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool filled) {
    // Walks the screen and tests each pixel against the box, so its cost doesn't depend on the box
    // size and corners far outside need no clipping. The corners belong to the box and may come in
    // either order.
    Pixels out;
    for (int32_t y = 0; y < RT_SCREEN_H; y++) {
        for (int32_t x = 0; x < RT_SCREEN_W; x++) {
            const bool inside =
                x >= std::min(x1, x2) && x <= std::max(x1, x2) && y >= std::min(y1, y2) && y <= std::max(y1, y2);
            // This holds along the whole row or column of a side, so the inside test is needed as
            // well. A side off the screen leaves no line at the border: the outline from (-10,
            // -10) to (5, 5) shows just parts of column 5 and row 5.
            const bool edge = x == x1 || x == x2 || y == y1 || y == y2;
            if (inside && (filled || edge)) {
                out.insert({x, y});
            }
        }
    }
    return out;
}

struct Box {
    int32_t x1, y1, x2, y2;
};

const Box kBoxes[] = {
    {10, 20, 30, 25},                             // ordinary
    {30, 25, 10, 20},                             // corners the other way round
    {30, 20, 10, 25},                             // mixed
    {5, 5, 5, 5},                                 // one pixel
    {7, 3, 7, 40},                                // one column
    {-10, -10, 5, 5},                             // off the top left
    {230, 310, 260, 330},                         // off the bottom right
    {0, 0, 240, 320},                             // the pause overlay's whole-screen fill
    {INT32_MIN, 100, INT32_MAX, 110},             // as wide as it goes
    {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, // every edge off screen
    {-50, -50, -1, 400},                          // entirely left of the screen
};

TEST_F(CoreTest, BoxesCoverBothCornersInEitherOrder) {
    for (const Box &b : kBoxes) {
        for (bool filled : {true, false}) {
            // Empties the sprites of the previous box, which would otherwise stay in the compared
            // set.
            rt_begin_frame();
            (filled ? zol_boxfSP : zol_boxSP)(b.x1, b.y1, b.x2, b.y2, 9);
            EXPECT_EQ(drawn_sprites(), box_pixels(b.x1, b.y1, b.x2, b.y2, filled))
                << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2 << (filled ? " filled" : " outline");
        }
    }
}

TEST_F(CoreTest, BackgroundBoxesDrawTheSameShapesOnTheBackground) {
    zol_boxfBG(10, 10, 20, 20, 4);
    zol_boxBG(15, 15, 30, 40, 6);
    const Pixels outline = box_pixels(15, 15, 30, 40, false);
    for (int32_t y = 0; y < RT_SCREEN_H; y++) {
        for (int32_t x = 0; x < RT_SCREEN_W; x++) {
            const bool filled = x >= 10 && x <= 20 && y >= 10 && y <= 20;
            // The outline was drawn second, so it wins where the two overlap: (15, 15) is 6, while
            // (16, 16) is 4.
            const uint8_t want = outline.count({x, y}) ? 6 : filled ? 4 : 0;
            ASSERT_EQ(background(x, y), want) << x << "," << y;
        }
    }
    EXPECT_TRUE(drawn_sprites().empty());
}

// ---- Lines ------------------------------------------------------------------

// The line's pixels by its rule: along the longer extent n, step i lands on
// the minor coordinate start + round(i * m / n), halves away from the start.
Pixels line_pixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Pixels out;
    const Wide dx = Wide(x2) - x1, dy = Wide(y2) - y1;
    const Wide adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    // On a tie x leads; both extents are then equal and the steps are exact diagonals.
    const bool x_major = adx >= ady;
    const Wide n = x_major ? adx : ady, m = x_major ? ady : adx;
    // Only the steps that can reach the screen: the major coordinate on it.
    for (int32_t k = 0; k < (x_major ? RT_SCREEN_W : RT_SCREEN_H); k++) {
        const Wide start = x_major ? x1 : y1;
        const Wide delta = x_major ? dx : dy;
        // Counts steps from the start whichever way the line runs. A value below 0 or above n
        // means that this column or row lies beyond an end.
        const Wide i = delta < 0 ? start - k : k - start;
        if (i < 0 || i > n) {
            continue;
        }
        // Adding n before dividing by 2n rounds halves up. From (0, 0) to (2, 1), step 1 gives (2
        // + 2) / 4 = 1, so the middle pixel is (1, 1). A single point has n = 0 and must skip the
        // division.
        const Wide minor = n == 0 ? 0 : (2 * i * m + n) / (2 * n);
        // The rounded distance is applied in the direction of travel, so swapping the ends can
        // change pixels: from (2, 1) to (0, 0) the middle pixel is (1, 0).
        const Wide b = (x_major ? (dy < 0 ? y1 - minor : y1 + minor) : (dx < 0 ? x1 - minor : x1 + minor));
        const Wide x = x_major ? Wide(k) : b, y = x_major ? b : Wide(k);
        if (x >= 0 && x < RT_SCREEN_W && y >= 0 && y < RT_SCREEN_H) {
            out.insert({static_cast<int32_t>(x), static_cast<int32_t>(y)});
        }
    }
    return out;
}

TEST_F(CoreTest, LinesDrawBothEndsInEveryDirection) {
    // The centre and the offsets keep the whole line on the screen, which the pixel count below
    // relies on.
    const int32_t cx = 120, cy = 160;
    const int32_t ends[][2] = {{40, 0},
                               {40, 13},
                               {40, 40},
                               {13, 40},
                               {0, 40},
                               {-13, 40},
                               {-40, 40},
                               {-40, 13},
                               {-40, 0},
                               {-40, -13},
                               {-40, -40},
                               {-13, -40},
                               {0, -40},
                               {13, -40},
                               {40, -40},
                               {40, -13},
                               {0, 0},
                               {1, 1},
                               {2, 1}};
    for (const auto &e : ends) {
        rt_begin_frame();
        zol_lineSP(cx, cy, cx + e[0], cy + e[1], 12);
        const Pixels got = drawn_sprites();
        EXPECT_EQ(got.count({cx, cy}), 1u) << e[0] << "," << e[1];
        EXPECT_EQ(got.count({cx + e[0], cy + e[1]}), 1u) << e[0] << "," << e[1];
        // One pixel per step of the longer extent, each next to the one before.
        EXPECT_EQ(got.size(), static_cast<size_t>(std::max(std::abs(e[0]), std::abs(e[1])) + 1));
        EXPECT_EQ(got, line_pixels(cx, cy, cx + e[0], cy + e[1]));
        EXPECT_EQ(sprite(cx, cy), 12);
    }
}

TEST_F(CoreTest, LineStepsAreConnected) {
    zol_lineSP(3, 7, 200, 90, 1);
    const Pixels got = drawn_sprites();
    for (int32_t x = 3; x <= 200; x++) {
        int32_t in_column = 0;
        for (int32_t y = 0; y < RT_SCREEN_H; y++) {
            in_column += sprite(x, y) != RT_SPRITE_EMPTY;
        }
        EXPECT_EQ(in_column, 1) << x;
    }
    // Negative means that no pixel has been seen yet. Comparing neighbours this way needs the set
    // to run in order of x, with the single pixel per column checked above.
    int32_t last_y = -1;
    for (const auto &[x, y] : got) {
        if (last_y >= 0) {
            EXPECT_LE(std::abs(y - last_y), 1) << x;
        }
        last_y = y;
    }
}

TEST_F(CoreTest, ClippedLinesMatchTheirOnScreenPart) {
    struct Line {
        int32_t x1, y1, x2, y2;
    };
    // Besides lines crossing the screen, the list has some that miss it and some whose extent,
    // 2^32 - 1, is more than int32_t can hold.
    const Line lines[] = {
        {-100, 50, 300, 90},
        {300, 90, -100, 50},
        {50, -500, 90, 700},
        {-30, -40, 270, 360},
        {239, 0, 0, 319},
        {-1, -1, -1000, 5},
        {120, 500, 121, 321},
        {0, 0, 239, 319},
        {INT32_MIN, 100, INT32_MAX, 100},
        {100, INT32_MIN, 100, INT32_MAX},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        {INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX},
        {-2000000000, -1000000000, 2000000000, 1000000000},
        {1000000007, 5, -999999937, 300},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX},
        {5, INT32_MAX, 6, INT32_MAX},
    };
    for (const Line &l : lines) {
        rt_begin_frame();
        zol_lineSP(l.x1, l.y1, l.x2, l.y2, 3);
        EXPECT_EQ(drawn_sprites(), line_pixels(l.x1, l.y1, l.x2, l.y2))
            << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
    }
}

TEST_F(CoreTest, FarLinesThroughTheScreenLandOnTheExpectedPixels) {
    // The order matters: the diagonal is drawn second and so takes the shared pixel (100, 100).
    zol_lineSP(INT32_MIN, 100, INT32_MAX, 100, 3);
    zol_lineSP(-2000000000, -2000000000, 2000000000, 2000000000, 4);
    for (int32_t x = 0; x < RT_SCREEN_W; x++) {
        EXPECT_EQ(sprite(x, 100), x == 100 ? 4 : 3);
        EXPECT_EQ(sprite(x, x), 4);
    }
    // A row of 240 pixels and a diagonal of 240 share one, which leaves 479.
    EXPECT_EQ(drawn_sprites().size(), static_cast<size_t>(2 * RT_SCREEN_W - 1));
}

// ---- Circles ----------------------------------------------------------------

// The classic midpoint stepper, plotting all eight mirror images.
Pixels midpoint_circle(int32_t cx, int32_t cy, int32_t r) {
    Pixels out;
    // Drops points off the screen, so the stepper itself runs without clipping.
    auto plot = [&](int64_t x, int64_t y) {
        if (x >= 0 && x < RT_SCREEN_W && y >= 0 && y < RT_SCREEN_H) {
            out.insert({static_cast<int32_t>(x), static_cast<int32_t>(y)});
        }
    };
    // A radius of 0 plots the centre and stops after one pass; a negative radius fails the loop
    // condition at once.
    int64_t x = 0, y = r, d = 1 - r;
    while (x <= y) {
        plot(cx + x, cy + y), plot(cx - x, cy + y), plot(cx + x, cy - y), plot(cx - x, cy - y);
        // The first line mirrors the point across both axes, and this one does the same with x and
        // y exchanged. Together they cover the circle while x runs just up to the diagonal.
        plot(cx + y, cy + x), plot(cx - y, cy + x), plot(cx + y, cy - x), plot(cx - y, cy - x);
        // Negative d means that the midpoint between the two candidate pixels is inside the
        // circle, so y stays; otherwise y drops by one. For r 3 the points are (0, 3), (1, 3) and
        // (2, 2), which mirror to 4 + 8 + 4 = 16 pixels.
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            y--;
        }
        x++;
    }
    return out;
}

// Moves shapes written relative to their centre to where the circle was drawn.
Pixels offset(std::initializer_list<std::pair<int32_t, int32_t>> list, int32_t cx, int32_t cy) {
    Pixels out;
    for (const auto &[x, y] : list) {
        out.insert({cx + x, cy + y});
    }
    return out;
}

TEST_F(CoreTest, SmallCirclesHaveTheirExactShapes) {
    zol_circleSP(50, 60, 0, 8);
    EXPECT_EQ(drawn_sprites(), offset({{0, 0}}, 50, 60));
    rt_begin_frame();
    zol_circleSP(50, 60, 1, 8);
    EXPECT_EQ(drawn_sprites(), offset({{0, 1}, {0, -1}, {1, 0}, {-1, 0}}, 50, 60));
    rt_begin_frame();
    zol_circleSP(50, 60, 2, 8);
    EXPECT_EQ(
        drawn_sprites(),
        offset(
            {{0, 2}, {1, 2}, {-1, 2}, {0, -2}, {1, -2}, {-1, -2}, {2, 0}, {2, 1}, {2, -1}, {-2, 0}, {-2, 1}, {-2, -1}},
            50,
            60));
    rt_begin_frame();
    zol_circleSP(50, 60, 3, 8);
    EXPECT_EQ(drawn_sprites(), midpoint_circle(50, 60, 3));
    EXPECT_EQ(drawn_sprites().size(), 16u);
    rt_begin_frame();
    // Negative radii draw nothing, down to INT32_MIN, whose negation doesn't fit int32_t.
    zol_circleSP(50, 60, -1, 8);
    zol_circleSP(50, 60, INT32_MIN, 8);
    EXPECT_TRUE(drawn_sprites().empty());
}

TEST_F(CoreTest, CirclesFollowTheMidpointRuleAtEverySizeAndEdge) {
    const int32_t centres[][2] = {{120, 160}, {0, 0}, {239, 319}, {-20, 100}, {250, 100}, {120, -30}, {120, 345}};
    for (const auto &c : centres) {
        // Goes through the radii 0 to 20 one by one, where the shapes differ most in proportion,
        // then in steps of 7 up to 125. The centres off the screen come into view as the radius
        // grows.
        for (int32_t r = 0; r <= 130; r += (r < 20 ? 1 : 7)) {
            rt_begin_frame();
            zol_circleSP(c[0], c[1], r, 5);
            ASSERT_EQ(drawn_sprites(), midpoint_circle(c[0], c[1], r)) << c[0] << "," << c[1] << " r " << r;
        }
    }
}

// For radii too large for the stepper: the arc height by exact search.
int64_t arc_height(int64_t r, int64_t p) {
    int64_t lo = 0, hi = r; // largest y with (2y - 1)^2 < 4 (r^2 - p^2)
    // For r = 2000000000 the value 4 r^2 is 1.6e19, beyond the signed 64-bit range.
    const Wide limit = Wide(4) * (Wide(r) * r - Wide(p) * p);
    while (lo < hi) {
        // Rounds up so that lo = mid makes progress: with lo and hi one apart, rounding down would
        // pick lo again and loop for ever.
        const int64_t mid = lo + (hi - lo + 1) / 2;
        // True while the point half a pixel below mid is inside the circle, the same choice as the
        // stepper makes. For r 3 and p 2 the limit is 20: y 2 gives 9 and passes, y 3 gives 25 and
        // fails, so the height is 2.
        if (Wide(2 * mid - 1) * (2 * mid - 1) < limit) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

TEST_F(CoreTest, HugeCirclesDrawOnlyTheirVisibleArc) {
    const int32_t r = 2000000000;
    // The centre's y is 2000000160, which still fits int32_t; a larger radius could overflow the
    // sum.
    zol_circleSP(120, 160 + r, r, 5); // its top passes through (120, 160)
    Pixels want;
    // These offsets cover the columns 0 to 239. The arc drops by far less than half a pixel over
    // that width, so the expected set is the whole of row 160.
    for (int64_t p = -120; p < 120; p++) {
        const int64_t y = 160 + int64_t{r} - arc_height(r, p < 0 ? -p : p);
        if (y >= 0 && y < RT_SCREEN_H) {
            want.insert({static_cast<int32_t>(120 + p), static_cast<int32_t>(y)});
        }
    }
    EXPECT_EQ(sprite(120, 160), 5);
    EXPECT_EQ(drawn_sprites(), want);
    rt_begin_frame();
    // The centre is on the screen, but the arc lies about 2^31 pixels away from it.
    zol_circleSP(120, 160, INT32_MAX, 5);
    // The rightmost point is at INT32_MIN + INT32_MAX = -1, one column short of the screen.
    zol_circleSP(INT32_MIN, INT32_MAX, INT32_MAX, 5);
    EXPECT_TRUE(drawn_sprites().empty());
}

// ---- Pixels and clearing --------------------------------------------------------

TEST_F(CoreTest, PixelsLandOnlyOnTheScreen) {
    // Two opposite corners of the screen, then points one step beyond each side and one at the
    // extremes of the range.
    const int32_t spots[][2] = {{0, 0}, {239, 319}, {-1, 0}, {240, 0}, {0, -1}, {0, 320}, {INT32_MIN, INT32_MAX}};
    for (const auto &s : spots) {
        zol_pixelSP(s[0], s[1], 14);
    }
    EXPECT_EQ(drawn_sprites(), (Pixels{{0, 0}, {239, 319}}));
}

TEST_F(CoreTest, ClearFillsOnlyTheBackground) {
    // Drawn before the clear, so that its survival shows that zol_clear leaves sprites alone.
    zol_pixelSP(3, 3, 1);
    zol_clear(16);
    for (int32_t i = 0; i < RT_SCREEN_W * RT_SCREEN_H; i++) {
        ASSERT_EQ(rt_background()[i], 16);
    }
    EXPECT_EQ(drawn_sprites(), (Pixels{{3, 3}}));
}

} // namespace
