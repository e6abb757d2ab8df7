// What an F9 capture costs the player's frame loop: composing the frame as palette indices and
// handing it to the encoder thread as the player does (every second frame, not kept in the file,
// neither composed nor copied), next to a memcpy of the indices it copies. Each frame is handed to
// an idle encoder, as at the game's pace, and the encoding itself is left off the clock.
#include <stdio.h>
#include <string.h>
#include <string>
#include <thread>
#include <vector>
#include "bench/bench_support.h"
#include "bench/frames.h"
#include "runtime/core/runtime.h"
#include "runtime/sdl/gif_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr size_t kPixels = static_cast<size_t>(RT_SCREEN_W) * RT_SCREEN_H;

void capture(benchmark::State &state) {
    if (!span_end_or_skip(state, SPAN_FULL_BATTLE))
        return;
    ScratchDir scratch("talven-capture-bench");
    const std::string path = scratch.path() + "/bench.gif";
    char message[256] = "";
    GifCapture *c = scratch.made() ? capture_start(path.c_str(), rt_palette(), message, sizeof message) : nullptr;
    if (!c) {
        state.SkipWithError("no capture file");
        return;
    }
    static uint8_t indices[kPixels];
    uint32_t handed = 0;
    for (auto _ : state) {
        const double t0 = bench_now();
        const int32_t more = capture_screen(c, indices);
        state.SetIterationTime(bench_now() - t0);
        ++handed;
        // Off the clock: the encoder finishes the frame, and a capture that took its minute's
        // frames gives way to a new one.
        while (capture_waiting(c) > 0)
            std::this_thread::yield();
        if (!more) {
            capture_finish(c, message, sizeof message);
            c = capture_start(path.c_str(), rt_palette(), message, sizeof message);
            if (!c)
                break;
        }
    }
    const uint32_t taken = c ? capture_frames(c) : 0;
    if (!c || !capture_finish(c, message, sizeof message) || taken == 0 || handed == 0) {
        state.SkipWithError("the capture was not written");
    }
}

void indices_memcpy(benchmark::State &state) {
    std::vector<uint8_t> from(kPixels, 7), to(kPixels);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

int register_all(void) {
    benchmark::RegisterBenchmark("capture/frame", capture)->Unit(benchmark::kMicrosecond)->UseManualTime();
    benchmark::RegisterBenchmark("memcpy/indices", indices_memcpy)->Unit(benchmark::kMicrosecond)->UseRealTime();
    bench_floor({"capture/frame",
                 {{+1, "compose/indices"}, {+1, "memcpy/indices"}},
                 "composing the indices and a memcpy of them",
                 0});
    return 0;
}

const int registered = register_all();

} // namespace
