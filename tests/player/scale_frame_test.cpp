// The player's own scaling: every pixel of the window-sized image against the rule, at fitting,
// letterboxed, cut-off and odd sizes.
#include <gtest/gtest.h>
#include <vector>
#include "runtime/core/runtime.h"
#include "runtime/sdl/scale_frame.h"

namespace {

// A frame whose every pixel differs from its neighbours.
std::vector<uint8_t> test_frame(void) {
    std::vector<uint8_t> rgb(RT_SCREEN_W * RT_SCREEN_H * 3);
    for (int32_t i = 0; i < RT_SCREEN_W * RT_SCREEN_H; i++) {
        rgb[i * 3 + 0] = static_cast<uint8_t>(i);
        rgb[i * 3 + 1] = static_cast<uint8_t>(i / 240);
        rgb[i * 3 + 2] = static_cast<uint8_t>(i * 7 + 3);
    }
    return rgb;
}

// Image pixel (X, Y) shows screen pixel floor((X - x) / scale), floor((Y - y) / scale) when that is
// on the screen, else black.
uint32_t expected(const std::vector<uint8_t> &rgb, const Viewport &v, int32_t X, int32_t Y) {
    const int64_t dx = int64_t{X} - v.x, dy = int64_t{Y} - v.y;
    if (dx < 0 || dy < 0 || dx >= int64_t{RT_SCREEN_W} * v.scale || dy >= int64_t{RT_SCREEN_H} * v.scale) {
        return 0xFF000000u;
    }
    const uint8_t *p = &rgb[((dy / v.scale) * RT_SCREEN_W + dx / v.scale) * 3];
    return 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

TEST(ScaleFrame, EveryPixelFollowsTheRule) {
    const std::vector<uint8_t> rgb = test_frame();
    struct Case {
        const char *what;
        int32_t w, h;
        Viewport view;
    } cases[] = {
        {"exact fit at 1", 240, 320, {0, 0, 1}},
        {"exact fit at 3", 720, 960, {0, 0, 3}},
        {"letterboxed at 2", 531, 700, {25, 30, 2}},
        {"odd margins at 3", 763, 1001, {21, 20, 3}},
        {"window too small", 200, 300, {-20, -10, 1}},
        {"picture off to the right", 300, 330, {250, 0, 1}},
        {"as fit_viewport places it", 1024, 768, fit_viewport(1024, 768)},
    };
    for (const Case &c : cases) {
        // A pitch wider than the row, filled with a marker that must survive past the row's end.
        const int32_t stride = c.w + 5;
        std::vector<uint32_t> out(static_cast<size_t>(stride) * c.h, 0x12345678u);
        scale_frame(rgb.data(), c.view, out.data(), c.w, c.h, stride * 4);
        for (int32_t y = 0; y < c.h; y++) {
            for (int32_t x = 0; x < c.w; x++) {
                ASSERT_EQ(out[static_cast<size_t>(y) * stride + x], expected(rgb, c.view, x, y))
                    << c.what << " at " << x << "," << y;
            }
            ASSERT_EQ(out[static_cast<size_t>(y) * stride + c.w], 0x12345678u) << c.what << ": wrote past row " << y;
        }
    }
}

} // namespace
