// The benchmarks' shared machine set-up, fingerprints and the list of figures with their floors.
#include "bench/bench_support.h"

#include "game/save/save_file.h"
#include "runtime/assets/assets.h"
#include "runtime/core/fnv1a.h"
#include "runtime/core/runtime.h"

void bench_machine(void) {
    assets_install_builtin();
    rt_reset();
    rt_set_sound(nullptr);
    rt_set_recording(0);
    set_save_folder(nullptr);
}

// Passing one call's result as the next call's seed chains several buffers into one fingerprint,
// so their order matters.
uint64_t bench_fingerprint(const void *data, size_t size, uint64_t seed) { return fnv1a(seed, data, size); }

uint64_t bench_picture(void) {
    static uint8_t indices[RT_SCREEN_W * RT_SCREEN_H];
    rt_compose(indices);
    return bench_fingerprint(indices, sizeof indices);
}

namespace {
// Built on the first call, because other files register floors from static initialisers, whose
// order across files is unspecified.
std::vector<FloorPair> &floors(void) {
    static std::vector<FloorPair> list;
    return list;
}
} // namespace

int bench_floor(const FloorPair &pair) {
    floors().push_back(pair);
    return 0;
}

// This is the live list, not a copy: a later bench_floor may reallocate it and invalidate
// iterators.
const std::vector<FloorPair> &bench_floors(void) { return floors(); }
