// The player's present path at scale 3 on SDL's software renderer (offscreen display): compose the
// full battle's frame and show it, next to a memcpy of the bytes a present must write.
#include <SDL.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "bench/bench_support.h"
#include "bench/frames.h"
#include "runtime/core/runtime.h"
#include "runtime/sdl/window.h"

namespace {

constexpr int32_t kScale = 3;
constexpr int32_t kOutW = RT_SCREEN_W * kScale, kOutH = RT_SCREEN_H * kScale;

void present(benchmark::State &state) {
    if (!span_end_or_skip(state, SPAN_FULL_BATTLE))
        return;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");             // the time to draw, not to wait for the display
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); // as the player's own software path has it
    PlayerWindow window{};
    char message[256];
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !window_open(&window, 2, 0, nullptr, message, sizeof message)) {
        state.SkipWithError("no offscreen window");
        SDL_Quit();
        return;
    }
    SDL_SetWindowSize(window.window, kOutW, kOutH);
    SDL_PumpEvents();
    static uint8_t rgb[RT_SCREEN_W * RT_SCREEN_H * 3];
    for (auto _ : state) {
        rt_compose_rgb(rgb);
        window_present(&window, rgb);
    }
    // The middle of screen pixel (120, 160) must show its colour.
    uint32_t shown = 0;
    const SDL_Rect at{120 * kScale + 1, 160 * kScale + 1, 1, 1};
    SDL_RenderReadPixels(window.renderer, &at, SDL_PIXELFORMAT_ARGB8888, &shown, 4);
    const uint8_t *p = rgb + (160 * RT_SCREEN_W + 120) * 3;
    if ((shown & 0xFFFFFFu) != (uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2])) {
        state.SkipWithError("the window does not show the frame");
    }
    window_close(&window);
    SDL_Quit();
}

void output_memcpy(benchmark::State &state) {
    std::vector<uint32_t> from(static_cast<size_t>(kOutW) * kOutH, 0xFF102030u), to(from.size());
    for (auto _ : state) {
        memcpy(to.data(), from.data(), to.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    if (to.back() != from.back()) {
        state.SkipWithError("nothing copied");
    }
}

int register_all(void) {
    benchmark::RegisterBenchmark("present/scale3", present)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("memcpy/output_scale3", output_memcpy)->Unit(benchmark::kMicrosecond)->UseRealTime();
    bench_floor({"present/scale3", {{+1, "memcpy/output_scale3"}}, "a memcpy of the 720 x 960 output's bytes", 0});
    return 0;
}

const int registered = register_all();

} // namespace
