// The real present path on SDL's software renderer, in a window of SDL's offscreen display: what
// reaches the window's pixels is the frame scaled by the viewport's rule, the margins black.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <vector>
#include "runtime/core/runtime.h"
#include "runtime/sdl/window.h"

namespace {

// The fixture opens a real window without a display, and the test presents one patterned frame at
// two window sizes, reads the renderer's output back and compares it pixel by pixel. The expected
// place and scale come from fit_viewport, so what is checked is that window_present agrees with
// it. The driver choices have to be made before SDL_Init and window_open, and the window is closed
// before SDL_Quit.
class WindowPresent : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        char message[256];
        ASSERT_TRUE(window_open(&window_, 2, 0, nullptr, message, sizeof message)) << message;
    }
    void TearDown() override {
        window_close(&window_);
        SDL_Quit();
    }
    // Zeroed because googletest runs TearDown even when SetUp failed, and window_close then gets
    // this value.
    PlayerWindow window_{};
};

TEST_F(WindowPresent, TheWindowShowsTheFrameScaledWithBlackMargins) {
    std::vector<uint8_t> rgb(RT_SCREEN_W * RT_SCREEN_H * 3);
    for (size_t i = 0; i < rgb.size(); i++) {
        // A row is 720 bytes. Modulo 256, the next pixel differs by 39 and the next row by 145, so
        // a picture shifted by one either way, or with channels swapped, does not match.
        rgb[i] = static_cast<uint8_t>(i * 13 + i / 720);
    }
    // Exactly three times the screen, then a size with margins on every side.
    for (const auto &[w, h] : {std::pair{720, 960}, std::pair{531, 700}}) {
        SDL_SetWindowSize(window_.window, w, h);
        SDL_PumpEvents();
        window_present(&window_, rgb.data());
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(window_.renderer, &ow, &oh);
        ASSERT_EQ(ow, w);
        ASSERT_EQ(oh, h);
        SDL_Surface *shown = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(
            SDL_RenderReadPixels(window_.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown->pixels, shown->pitch), 0)
            << SDL_GetError();
        const Viewport view = fit_viewport(ow, oh);
        for (int32_t y = 0; y < oh; y++) {
            // The pitch is in bytes and may exceed four times the width, so the step is made
            // before the cast.
            const uint32_t *row =
                reinterpret_cast<const uint32_t *>(static_cast<uint8_t *>(shown->pixels) + y * shown->pitch);
            for (int32_t x = 0; x < ow; x++) {
                const int32_t sx = x - view.x, sy = y - view.y;
                uint32_t want = 0;
                // Tested before dividing: -1 / 2 is 0 in C++, so a margin pixel would otherwise
                // pass for the frame's first column.
                if (sx >= 0 && sy >= 0 && sx < RT_SCREEN_W * view.scale && sy < RT_SCREEN_H * view.scale) {
                    // Each frame pixel covers a square: at scale 3, sx 3, 4 and 5 all read column
                    // 1.
                    const uint8_t *p = &rgb[((sy / view.scale) * RT_SCREEN_W + sx / view.scale) * 3];
                    want = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
                }
                // The mask drops alpha, leaving only the colour to compare.
                ASSERT_EQ(row[x] & 0xFFFFFFu, want) << w << "x" << h << " at " << x << "," << y;
            }
        }
        SDL_FreeSurface(shown);
    }
}

} // namespace
