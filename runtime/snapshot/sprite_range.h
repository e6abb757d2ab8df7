// Whether a saved sprite layer holds only pixels the game can draw: one vector pass for each instruction set.
#pragma once
#include <stdint.h>

#include "runtime/core/runtime.h"

// True when each of the layer's pixels at raw (two bytes each, any alignment) is RT_SPRITE_EMPTY
// or a palette colour, by the instruction set the runtime's copies use (rt_copy_path).
bool sprite_layer_in_range(const uint8_t *raw);
// The same by the given set; false also for a set this build or processor lacks.
bool sprite_layer_in_range_by(RtCopyPath path, const uint8_t *raw);

// The layer's bytes, and the kernels of x86 vectors.
constexpr int64_t SPRITE_LAYER_BYTES = (int64_t)RT_SCREEN_W * RT_SCREEN_H * 2;
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#define SPRITE_RANGE_X86 1
bool sprite_range_sse2(const uint8_t *raw);
bool sprite_range_avx2(const uint8_t *raw);
bool sprite_range_avx512(const uint8_t *raw);
#endif
