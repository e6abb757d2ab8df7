// The game without drawing or sound, as the verifier plays a replay: the demo play's frames with
// every drawing and sound operation returning at once, in ten-minute battles (36,000 frames) a
// second on one core, next to the same frames drawn.
#include <string.h>
#include "bench/bench_support.h"
#include "bench/frames.h"
#include "game/state/battle_block.h"
#include "runtime/core/runtime.h"

namespace {

constexpr double kBattleFrames = 36000;

// The battle as the span leaves it, drawn or not.
BattleBlock battle_after(const FrameSpan &span, int32_t output) {
    restore_span(span);
    rt_set_output(output);
    run_frames(span);
    rt_set_output(1);
    return g_battle;
}

void quiet(benchmark::State &state) {
    const FrameSpan *span = span_or_skip(state, SPAN_DEMO_PLAY);
    if (!span)
        return;
    const BattleBlock drawn = battle_after(*span, 1), quiet = battle_after(*span, 0);
    if (memcmp(&drawn, &quiet, sizeof drawn) != 0) {
        state.SkipWithError("the frames without drawing went another way");
        return;
    }
    for (auto _ : state) {
        restore_span(*span);
        rt_set_output(0);
        const double t0 = bench_now();
        run_frames(*span);
        state.SetIterationTime(bench_now() - t0);
        rt_set_output(1);
    }
    state.SetItemsProcessed(state.iterations() * span->frames);
    state.counters["battles_per_s"] =
        benchmark::Counter(state.iterations() * span->frames / kBattleFrames, benchmark::Counter::kIsRate);
}

const int registered = [] {
    benchmark::RegisterBenchmark("quiet/demo_play", quiet)->UseManualTime()->Unit(benchmark::kMicrosecond);
    return bench_floor({"quiet/demo_play", {{+1, "frames/demo_play"}}, "the same frames drawn", 0});
}();

} // namespace
