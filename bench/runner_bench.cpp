// The headless runner's frames per second, with the calls hashed and without, next to the same
// frames run straight on the runtime core; and the synthesizer's samples per second.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "bench/bench_support.h"
#include "bench/frames.h"
#include "runtime/audio/audio.h"
#include "runtime/core/runtime.h"
#include "runtime/headless/session.h"

namespace {

// Thirty seconds of the game from its start: the sound choice, then the attract sequence's logo,
// title and the demo play.
constexpr int32_t kRunFrames = 1800;

// A scratch folder under TMPDIR with the input script; removed at exit.
const std::string &scratch(void) {
    static std::string dir;
    if (dir.empty()) {
        const char *tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/talven-bench-XXXXXX";
        if (mkdtemp(pattern.data())) {
            dir = pattern;
            FILE *f = fopen((dir + "/attract.txt").c_str(), "w");
            if (f) {
                fputs("20 up\ntap 143 176\n", f);
                fclose(f);
            }
            atexit([] { (void)!system(("rm -rf '" + dir + "'").c_str()); });
        }
    }
    return dir;
}

void runner(benchmark::State &state, bool hash) {
    if (scratch().empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    HeadlessOptions options;
    options.frames = kRunFrames;
    options.script = scratch() + "/attract.txt";
    options.data_dir = scratch() + "/data";
    options.hash = hash;
    uint64_t picture = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench_power_on(); // as a fresh process of the runner would find the module
        rt_stop();
        state.ResumeTiming();
        SessionResult result;
        std::string error;
        if (!run_session(options, &result, &error) || result.frames_run != kRunFrames || result.hashed != hash) {
            state.SkipWithError(error.empty() ? "the run fell short" : error.c_str());
            break;
        }
        picture = bench_picture();
    }
    // The same frames make the same last picture, hashed or not; the demo play draws a sea.
    static uint64_t first_picture = 0;
    if (first_picture == 0)
        first_picture = picture;
    if (picture != first_picture) {
        state.SkipWithError("the runs ended on different pictures");
    }
    state.SetItemsProcessed(state.iterations() * kRunFrames);
}

// The same frames driven straight on the runtime core, no runner around them.
void core_frames(benchmark::State &state) {
    int32_t drawn = 0;
    for (auto _ : state) {
        bench_power_on();
        for (int32_t f = 0; f < kRunFrames; f++) {
            rt_set_touch(f == 20, 143, 176);
            rt_frame();
        }
        rt_stop();
        drawn = 0;
        for (int32_t i = 0; i < RT_SCREEN_W * RT_SCREEN_H; i++) {
            drawn += rt_sprites()[i] != RT_SPRITE_EMPTY;
        }
    }
    if (drawn == 0) {
        state.SkipWithError("the last frame drew no sprite");
    }
    state.SetItemsProcessed(state.iterations() * kRunFrames);
}

// Every effect once, start to end, through the mixer and its synthesizer.
void synth(benchmark::State &state) {
    static AudioMixer mixer;
    std::vector<int16_t> out;
    int64_t samples = 0;
    for (int32_t e = 0; e < AUDIO_EFFECTS; e++) {
        samples += audio_effect_samples(e);
    }
    out.resize(static_cast<size_t>(samples));
    int32_t peak = 0;
    for (auto _ : state) {
        int16_t *at = out.data();
        for (int32_t e = 0; e < AUDIO_EFFECTS; e++) {
            audio_reset(&mixer);
            audio_play(&mixer, e);
            const int32_t n = static_cast<int32_t>(audio_effect_samples(e));
            audio_render(&mixer, at, n);
            at += n;
        }
        benchmark::DoNotOptimize(out.data());
    }
    for (int16_t s : out) {
        peak = std::max<int32_t>(peak, s < 0 ? -s : s);
    }
    if (peak < 1000) {
        state.SkipWithError("the effects rendered silence");
    }
    state.SetItemsProcessed(state.iterations() * samples);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(samples) / AUDIO_RATE, benchmark::Counter::kIsIterationInvariantRate);
}

// The synthesizer's floor: the same samples copied from a buffer that already holds them.
void synth_floor(benchmark::State &state) {
    int64_t samples = 0;
    for (int32_t e = 0; e < AUDIO_EFFECTS; e++) {
        samples += audio_effect_samples(e);
    }
    std::vector<int16_t> from(static_cast<size_t>(samples), 3), to(static_cast<size_t>(samples));
    for (auto _ : state) {
        memcpy(to.data(), from.data(), to.size() * sizeof(int16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    if (samples == 0 || to.back() != 3) {
        state.SkipWithError("nothing copied");
    }
    state.SetItemsProcessed(state.iterations() * samples);
}

int register_all(void) {
    benchmark::RegisterBenchmark("runner/hash", runner, true)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("runner/no_hash", runner, false)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("runner/core_frames", core_frames)->Unit(benchmark::kMillisecond)->UseRealTime();
    bench_floor({"runner/hash", {{+1, "runner/no_hash"}}, "the same run with --no-hash", 0});
    bench_floor({"runner/no_hash", {{+1, "runner/core_frames"}}, "the same frames straight on the runtime core", 0});
    benchmark::RegisterBenchmark("synth/effects", synth)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("synth/floor", synth_floor)->Unit(benchmark::kMicrosecond)->UseRealTime();
    bench_floor({"synth/effects", {{+1, "synth/floor"}}, "a memcpy of the same samples", 0});
    return 0;
}

const int registered = register_all();

} // namespace
