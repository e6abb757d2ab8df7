// Frames of the game, each next to the memory limit of its pixel writes: the sprite layer's fill and
// its copies' bytes as block memcpy. Also the compose pass against a memcpy of its output.
#include <string.h>
#include <string>
#include <utility>
#include <vector>
#include "bench/bench_support.h"
#include "bench/frames.h"
#include "runtime/core/runtime.h"

namespace {

const char *const kSpanNames[SPAN_COUNT] = {"full_battle", "attract", "demo_play"};

uint64_t layers_fingerprint(void) {
    const size_t pixels = static_cast<size_t>(RT_SCREEN_W) * RT_SCREEN_H;
    return bench_fingerprint(rt_sprites(), pixels * sizeof(int16_t), bench_fingerprint(rt_background(), pixels));
}

// The span's frames on a copy path; every 16th run checks the picture it ends on.
void frames(benchmark::State &state, SpanId id, RtCopyPath path) {
    const FrameSpan *span = span_or_skip(state, id);
    if (!span)
        return;
    const RtCopyPath kept = rt_copy_path();
    if (!rt_set_copy_path(path)) {
        state.SkipWithError("this processor lacks the copy path");
        return;
    }
    int64_t runs = 0;
    for (auto _ : state) {
        restore_span(*span);
        const double t0 = bench_now();
        run_frames(*span);
        state.SetIterationTime(bench_now() - t0);
        if (runs++ % 16 == 0 && bench_picture() != span->picture) {
            state.SkipWithError("the frames did not end on their picture");
            break;
        }
    }
    rt_set_copy_path(kept);
    state.SetItemsProcessed(state.iterations() * span->frames);
    state.counters["copied_px"] = static_cast<double>(span->copied_pixels);
}

// The span's sheet copies alone on a copy path; first checked to give the plain loop's layers.
void copies(benchmark::State &state, SpanId id, RtCopyPath path) {
    const FrameSpan *span = span_or_skip(state, id);
    if (!span)
        return;
    const RtCopyPath kept = rt_copy_path();
    if (!rt_copy_path_supported(path)) {
        state.SkipWithError("this processor lacks the copy path");
        return;
    }
    uint64_t want = 0;
    for (RtCopyPath p : {RT_COPY_PLAIN, path}) {
        rt_set_copy_path(p);
        restore_span(*span);
        run_frames(*span);
        rt_begin_frame();
        replay_copies(*span);
        want = p == RT_COPY_PLAIN ? layers_fingerprint() : want;
    }
    if (layers_fingerprint() != want || span->copied_pixels == 0) {
        rt_set_copy_path(kept);
        state.SkipWithError("the copies did not land as the plain loop puts them");
        return;
    }
    for (auto _ : state) {
        restore_span(*span); // the caches as the frames meet them, after a restore
        const double t0 = bench_now();
        replay_copies(*span);
        state.SetIterationTime(bench_now() - t0);
    }
    rt_set_copy_path(kept);
    state.SetItemsProcessed(state.iterations() * span->frames);
}

// Bytes the span's copies write: two a sprite pixel, one a background pixel.
int64_t copied_bytes(const FrameSpan &span) {
    int64_t bytes = 0;
    for (const std::vector<RtCall> &frame : span.copies) {
        for (const RtCall &c : frame) {
            bytes += clipped_pixels(c) * (c.op == RT_OP_PUTSP || c.op == RT_OP_PUTSPM ? 2 : 1);
        }
    }
    return bytes;
}

// Block copies of as many bytes, a layer's size at a time from a sheet-sized source (so the data
// stays in the cache as the layers do), with no rows at all.
struct BlockCopies {
    uint8_t from[RT_SHEETS * RT_SHEET_SIZE * RT_SHEET_SIZE];
    uint8_t to[RT_SCREEN_W * RT_SCREEN_H * sizeof(int16_t)];
    BlockCopies() {
        memset(from, 5, sizeof from);
        memset(to, 0, sizeof to);
    }
    void run(int64_t bytes) {
        for (int64_t left = bytes; left > 0;) {
            const size_t n = static_cast<size_t>(std::min<int64_t>(left, sizeof to));
            memcpy(to, from + (left % 4096), n);
            left -= static_cast<int64_t>(n);
        }
    }
};

// The floor of the copies: the bytes they write as block copies.
void copy_floor(benchmark::State &state, SpanId id) {
    const FrameSpan *span = span_or_skip(state, id);
    if (!span)
        return;
    static BlockCopies blocks;
    const int64_t bytes = copied_bytes(*span);
    for (auto _ : state) {
        restore_span(*span); // the caches as the frames meet them, after a restore
        const double t0 = bench_now();
        blocks.run(bytes);
        benchmark::ClobberMemory();
        state.SetIterationTime(bench_now() - t0);
    }
    if (bytes == 0 || blocks.to[0] != 5) {
        state.SkipWithError("the block copies wrote nothing");
    }
    state.SetItemsProcessed(state.iterations() * span->frames);
}

// The memory limit of the frames' pixel writes: each frame's fill of the whole sprite layer, and
// the bytes their copies write as block copies, from the same restored state as the frames.
void frame_floor(benchmark::State &state, SpanId id) {
    const FrameSpan *span = span_or_skip(state, id);
    if (!span)
        return;
    static BlockCopies blocks;
    static int16_t layer[RT_SCREEN_W * RT_SCREEN_H];
    const int64_t bytes = copied_bytes(*span);
    for (auto _ : state) {
        restore_span(*span);
        const double t0 = bench_now();
        for (int32_t f = 0; f < span->frames; f++) {
            memset(layer, 0xFF, sizeof layer);
            benchmark::ClobberMemory();
        }
        blocks.run(bytes);
        benchmark::ClobberMemory();
        state.SetIterationTime(bench_now() - t0);
    }
    if (bytes == 0 || blocks.to[0] != 5 || layer[0] != RT_SPRITE_EMPTY) {
        state.SkipWithError("the fills and block copies wrote nothing");
    }
    state.SetItemsProcessed(state.iterations() * span->frames);
}

// The shown frame of the full battle, as r, g, b bytes and as palette indices.
template <bool Rgb> void compose(benchmark::State &state) {
    const FrameSpan *span = span_end_or_skip(state, SPAN_FULL_BATTLE);
    if (!span)
        return;
    static uint8_t out[RT_SCREEN_W * RT_SCREEN_H * 3];
    const size_t size = Rgb ? sizeof out : sizeof out / 3;
    memset(out, 0, sizeof out);
    for (auto _ : state) {
        Rgb ? rt_compose_rgb(out) : rt_compose(out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    if (!Rgb && bench_fingerprint(out, size) != span->picture) {
        state.SkipWithError("compose did not give the frame's picture");
    }
    if (Rgb && bench_fingerprint(out, size) == bench_fingerprint(std::vector<uint8_t>(size).data(), size)) {
        state.SkipWithError("compose wrote nothing");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

template <size_t Size> void memcpy_floor(benchmark::State &state) {
    static uint8_t from[Size], to[Size];
    memset(from, 7, sizeof from);
    for (auto _ : state) {
        memcpy(to, from, Size);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
    if (to[Size - 1] != 7) {
        state.SkipWithError("memcpy wrote nothing");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Size));
}

int register_all(void) {
    for (int32_t s = 0; s < SPAN_COUNT; s++) {
        const SpanId id = static_cast<SpanId>(s);
        const std::string name = kSpanNames[s];
        // The frames on the path in use, and on every other path this processor has.
        std::vector<std::pair<RtCopyPath, std::string>> paths{{rt_copy_path(), ""}};
        for (int32_t p = RT_COPY_PLAIN; p < RT_COPY_PATH_COUNT; p++) {
            const RtCopyPath path = static_cast<RtCopyPath>(p);
            if (path != rt_copy_path() && rt_copy_path_supported(path))
                paths.push_back({path, std::string("/") + rt_copy_path_name(path) + "_copies"});
        }
        for (const auto &[path, variant] : paths) {
            benchmark::RegisterBenchmark(("frames/" + name + variant).c_str(), frames, id, path)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("copies/" + name + variant).c_str(), copies, id, path)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark(("copy_floor/" + name).c_str(), copy_floor, id)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("frame_floor/" + name).c_str(), frame_floor, id)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        for (const auto &[path, variant] : paths) {
            bench_floor({"frames/" + name + variant,
                         {{+1, "frame_floor/" + name}},
                         variant.empty()
                             ? "each frame's fill of the sprite layer, and its copies' bytes as block memcpy"
                             : "as above; the copies on this path",
                         id == SPAN_FULL_BATTLE && variant.empty() ? 3.0 : 0});
            bench_floor({"copies/" + name + variant, {{+1, "copy_floor/" + name}}, "their bytes as block memcpy", 0});
        }
    }
    benchmark::RegisterBenchmark("compose/rgb", compose<true>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("compose/indices", compose<false>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("memcpy/rgb_frame", memcpy_floor<RT_SCREEN_W * RT_SCREEN_H * 3>)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("memcpy/index_frame", memcpy_floor<RT_SCREEN_W * RT_SCREEN_H>)
        ->Unit(benchmark::kMicrosecond);
    bench_floor({"compose/rgb", {{+1, "memcpy/rgb_frame"}}, "a memcpy of the 230,400 output bytes", 4.0});
    bench_floor({"compose/indices", {{+1, "memcpy/index_frame"}}, "a memcpy of the 76,800 output bytes", 3.0});
    return 0;
}

const int registered = register_all();

} // namespace
