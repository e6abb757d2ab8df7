// Repeatable spans of frames for the benchmarks: a game state saved once and restored before each
// run, the span's sheet copies as the frames made them, and the picture they must end on.
#pragma once
#include <benchmark/benchmark.h>
#include <stdint.h>
#include <vector>
#include "runtime/core/runtime.h"

struct FrameSpan {
    std::vector<uint8_t> start; // snapshot the span starts from
    int32_t frames = 0;
    int32_t pressed = 0, x = 0, y = 0;       // the panel through the span
    std::vector<std::vector<RtCall>> copies; // each frame's sheet copies, in call order
    uint64_t picture = 0;                    // the shown frame after the span
    int64_t copied_pixels = 0;               // pixels the copies land on, clipped
    // Restored by the battle block and the random sequence alone: a one-frame span timed after a
    // whole snapshot's restore would meet caches the restore has just filled with other things.
    bool battle_only = false;
};

enum SpanId { SPAN_FULL_BATTLE, SPAN_ATTRACT, SPAN_DEMO_PLAY, SPAN_COUNT };

// The machine as bench_machine leaves it and the module as it stood after its first start, so
// what ran before leaves no trace.
void bench_power_on(void);

// Pixels a recorded copy lands on after clipping to the screen and the sheet (none for a bad bank).
int64_t clipped_pixels(const RtCall &copy);

// Made on first use, and on every call the game set wholly at the span's start; null with a reason in *why when the game did not get where the span starts.
const FrameSpan *frame_span(SpanId id, const char **why);

// The span, or null with the benchmark skipped for the reason.
const FrameSpan *span_or_skip(benchmark::State &state, SpanId id);
// As span_or_skip, with the game run on to where the span ends.
const FrameSpan *span_end_or_skip(benchmark::State &state, SpanId id);

// Restores the span's start; runs its frames from there.
void restore_span(const FrameSpan &span);
void run_frames(const FrameSpan &span);

// Replays the span's recorded copies onto the layers, without the rest of the frames.
void replay_copies(const FrameSpan &span);
