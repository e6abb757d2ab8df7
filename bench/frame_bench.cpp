// Frames of the game, each next to its floor: the same frames without their sheet copies, plus a
// memcpy of the bytes those copies write. Also the compose pass against a memcpy of its output.
#include <string.h>
#include <string>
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

// One row of a copy as a plain block copy into a scratch layer of the same pixel size.
struct Row {
    void *dst;
    const void *src;
    size_t bytes;
};

// The bytes the span's copies write, as memcpy rows: sprite rows from a 16-bit copy of the sheets
// into a 16-bit scratch layer, background rows byte for byte.
void copy_rows(benchmark::State &state, SpanId id) {
    const FrameSpan *span = span_or_skip(state, id);
    if (!span)
        return;
    static int16_t wide_sheets[RT_SHEETS][RT_SHEET_SIZE * RT_SHEET_SIZE];
    static int16_t sprites[RT_SCREEN_W * RT_SCREEN_H];
    static uint8_t background[RT_SCREEN_W * RT_SCREEN_H];
    for (int32_t bank = 0; bank < RT_SHEETS; bank++) {
        for (int32_t i = 0; i < RT_SHEET_SIZE * RT_SHEET_SIZE; i++) {
            wide_sheets[bank][i] = rt_sheet(bank)[i];
        }
    }
    std::vector<Row> rows;
    int64_t pixels = 0;
    for (const std::vector<RtCall> &frame : span->copies) {
        for (const RtCall &c : frame) {
            const int64_t bank = c.args[0], u = c.args[1], v = c.args[2], w = c.args[3], h = c.args[4], x = c.args[5],
                          y = c.args[6];
            if ((bank != 0 && bank != 1) || w <= 0 || h <= 0)
                continue;
            const int64_t i0 = std::max<int64_t>({0, -x, -u});
            const int64_t i1 = std::min<int64_t>({w, RT_SCREEN_W - x, RT_SHEET_SIZE - u});
            const int64_t j0 = std::max<int64_t>({0, -y, -v});
            const int64_t j1 = std::min<int64_t>({h, RT_SCREEN_H - y, RT_SHEET_SIZE - v});
            for (int64_t j = j0; j < j1 && i0 < i1; j++) {
                const int64_t s = (v + j) * RT_SHEET_SIZE + u + i0, d = (y + j) * RT_SCREEN_W + x + i0;
                const size_t n = static_cast<size_t>(i1 - i0);
                if (c.op == RT_OP_PUTSP || c.op == RT_OP_PUTSPM) {
                    rows.push_back({sprites + d, wide_sheets[bank] + s, n * sizeof(int16_t)});
                } else {
                    rows.push_back({background + d, rt_sheet(static_cast<int32_t>(bank)) + s, n});
                }
                pixels += static_cast<int64_t>(n);
            }
        }
    }
    memset(sprites, 0, sizeof sprites);
    memset(background, 0, sizeof background);
    for (auto _ : state) {
        restore_span(*span); // the caches as the frames meet them, after a restore
        const double t0 = bench_now();
        for (const Row &r : rows) {
            memcpy(r.dst, r.src, r.bytes);
        }
        benchmark::ClobberMemory();
        state.SetIterationTime(bench_now() - t0);
    }
    if (pixels != span->copied_pixels ||
        bench_fingerprint(sprites, sizeof sprites) ==
            bench_fingerprint(std::vector<int16_t>(RT_SCREEN_W * RT_SCREEN_H).data(), sizeof sprites)) {
        state.SkipWithError("the rows do not write the copies' pixels");
    }
    state.SetItemsProcessed(state.iterations() * span->frames);
}

// The floor of the copies: as many bytes as they write, in block copies of a layer's size from
// a sheet-sized source (so the data stays in the cache as the layers do), with no rows at all.
void copy_floor(benchmark::State &state, SpanId id) {
    const FrameSpan *span = span_or_skip(state, id);
    if (!span)
        return;
    static uint8_t from[RT_SHEETS * RT_SHEET_SIZE * RT_SHEET_SIZE];
    static uint8_t to[RT_SCREEN_W * RT_SCREEN_H * sizeof(int16_t)];
    memset(from, 5, sizeof from);
    memset(to, 0, sizeof to);
    int64_t bytes = 0;
    for (const std::vector<RtCall> &frame : span->copies) {
        for (const RtCall &c : frame) {
            bytes += clipped_pixels(c) * (c.op == RT_OP_PUTSP || c.op == RT_OP_PUTSPM ? 2 : 1);
        }
    }
    for (auto _ : state) {
        restore_span(*span); // the caches as the frames meet them, after a restore
        const double t0 = bench_now();
        for (int64_t left = bytes; left > 0;) {
            const size_t n = static_cast<size_t>(std::min<int64_t>(left, sizeof to));
            memcpy(to, from + (left % 4096), n);
            left -= static_cast<int64_t>(n);
        }
        benchmark::ClobberMemory();
        state.SetIterationTime(bench_now() - t0);
    }
    if (bytes == 0 || to[0] != 5) {
        state.SkipWithError("the block copies wrote nothing");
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
        const std::string plain = "/plain_copies";
        for (RtCopyPath path : {rt_copy_path(), RT_COPY_PLAIN}) {
            const std::string variant = path == RT_COPY_PLAIN ? plain : "";
            benchmark::RegisterBenchmark(("frames/" + name + variant).c_str(), frames, id, path)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("copies/" + name + variant).c_str(), copies, id, path)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark(("copy_rows/" + name).c_str(), copy_rows, id)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("copy_floor/" + name).c_str(), copy_floor, id)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        for (const std::string &variant : {std::string(), plain}) {
            bench_floor(
                {"frames/" + name + variant,
                 {{+1, "frames/" + name + variant}, {-1, "copies/" + name + variant}, {+1, "copy_floor/" + name}},
                 variant.empty() ? "the frames without their copies, plus block memcpy of the bytes they write"
                                 : "as above, the copies on the plain loop",
                 id == SPAN_FULL_BATTLE && variant.empty() ? 1.5 : 0});
            bench_floor({"copies/" + name + variant,
                         {{+1, "copy_rows/" + name}},
                         "the same rows, each one memcpy from a 16-bit copy of the sheets",
                         0});
        }
    }
    benchmark::RegisterBenchmark("compose/rgb", compose<true>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("compose/indices", compose<false>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("memcpy/rgb_frame", memcpy_floor<RT_SCREEN_W * RT_SCREEN_H * 3>)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("memcpy/index_frame", memcpy_floor<RT_SCREEN_W * RT_SCREEN_H>)
        ->Unit(benchmark::kMicrosecond);
    bench_floor({"compose/rgb", {{+1, "memcpy/rgb_frame"}}, "a memcpy of the 230,400 output bytes", 0});
    bench_floor({"compose/indices", {{+1, "memcpy/index_frame"}}, "a memcpy of the 76,800 output bytes", 0});
    return 0;
}

const int registered = register_all();

} // namespace
