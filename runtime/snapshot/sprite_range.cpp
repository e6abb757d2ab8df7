// The sprite layer's range check as a plain loop, and the choice of the kernel that runs it.
#include "runtime/snapshot/sprite_range.h"

#include <algorithm>
#include <string.h>

namespace {

bool plain(const uint8_t *raw) {
    int16_t lowest = 0, highest = 0;
    for (int64_t i = 0; i < SPRITE_LAYER_BYTES; i += 2) {
        int16_t v;
        memcpy(&v, raw + i, sizeof v);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    return lowest >= RT_SPRITE_EMPTY && highest <= 255;
}

} // namespace

bool sprite_layer_in_range_by(RtCopyPath path, const uint8_t *raw) {
    if (!rt_copy_path_supported(path))
        return false;
    switch (path) {
#if SPRITE_RANGE_X86
    case RT_COPY_SSE2: return sprite_range_sse2(raw);
    case RT_COPY_AVX2: return sprite_range_avx2(raw);
    case RT_COPY_AVX512: return sprite_range_avx512(raw);
#endif
    default: return plain(raw);
    }
}

bool sprite_layer_in_range(const uint8_t *raw) { return sprite_layer_in_range_by(rt_copy_path(), raw); }
