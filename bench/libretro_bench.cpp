// The libretro core through its retro_* functions: a frame, and the save state that rewind and
// run-ahead write and restore every frame, next to a plain copy of the same bytes.
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "bench/bench_support.h"
#include "runtime/libretro/finger.h"
#include "tests/libretro/test_frontend.h"

namespace {

// The core loaded once, in a battle: sound on, into the game, the ship steered.
TestFrontend &core(void) {
    static TestFrontend *frontend = [] {
        auto *f = new TestFrontend();
        std::string error;
        if (!f->open(TALVEN_LIBRETRO_SO, &error) || !f->load("")) {
            fprintf(stderr, "libretro bench: cannot load the core: %s\n", error.c_str());
            exit(1);
        }
        auto touch = [&](int32_t frames, int32_t pressed, int32_t x, int32_t y) {
            for (int32_t i = 0; i < frames; ++i) {
                f->input = TestInput{};
                f->input.pointer_x = int16_t(screen_to_pointer(x, 240));
                f->input.pointer_y = int16_t(screen_to_pointer(y, 320));
                f->input.pointer_pressed = int16_t(pressed);
                f->run();
            }
        };
        touch(20, 0, 0, 0), touch(1, 1, 143, 176), touch(200, 0, 143, 176), touch(1, 1, 120, 100);
        touch(60, 0, 120, 100), touch(1, 1, 120, 165), touch(90, 0, 120, 165), touch(30, 1, 60, 40);
        return f;
    }();
    return *frontend;
}

std::vector<uint8_t> &state(void) {
    static std::vector<uint8_t> bytes(core().core.serialize_size());
    return bytes;
}

void BM_LibretroSerialize(benchmark::State &s) {
    TestFrontend &f = core();
    for (auto _ : s)
        benchmark::DoNotOptimize(f.core.serialize(state().data(), state().size()));
    s.counters["bytes"] = double(state().size());
}
BENCHMARK(BM_LibretroSerialize);

void BM_LibretroUnserialize(benchmark::State &s) {
    TestFrontend &f = core();
    if (!f.core.serialize(state().data(), state().size()))
        s.SkipWithError("no state");
    for (auto _ : s)
        benchmark::DoNotOptimize(f.core.unserialize(state().data(), state().size()));
}
BENCHMARK(BM_LibretroUnserialize);

void BM_LibretroStateCopy(benchmark::State &s) {
    std::vector<uint8_t> copy(state().size());
    for (auto _ : s) {
        memcpy(copy.data(), state().data(), copy.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LibretroStateCopy);

// One frame as the frontend runs it, restored to the same battle frame each time.
void BM_LibretroFrame(benchmark::State &s) {
    TestFrontend &f = core();
    std::vector<uint8_t> start(state().size());
    f.core.serialize(start.data(), start.size());
    for (auto _ : s) {
        f.run();
        s.PauseTiming();
        f.core.unserialize(start.data(), start.size());
        s.ResumeTiming();
    }
}
BENCHMARK(BM_LibretroFrame);

const int kFloors[] = {
    bench_floor({"BM_LibretroSerialize", {{+1, "BM_LibretroStateCopy"}}, "a memcpy of the state's bytes", 4.0}),
    bench_floor({"BM_LibretroUnserialize", {{+1, "BM_LibretroStateCopy"}}, "a memcpy of the state's bytes", 4.0}),
};

} // namespace
