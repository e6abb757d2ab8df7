// zol_rand and zol_rands: one 64-bit linear congruential sequence, high bits out.
#include "game/host/zol.h"
#include "runtime/core/core_state.h"

// Knuth's 64-bit multiplier and increment: full period, and the top bits
// (the ones returned) are the well-mixed ones, so small remainders are fair.
constexpr uint64_t RAND_MULTIPLIER = 6364136223846793005ull;
constexpr uint64_t RAND_INCREMENT = 1442695040888963407ull;

void core_restart_random(void) { g_core.rand_state = RT_RAND_SEED; }

extern "C" int32_t zol_rand(void) {
    g_core.rand_state = g_core.rand_state * RAND_MULTIPLIER + RAND_INCREMENT;
    const int32_t value = static_cast<int32_t>(g_core.rand_state >> 33);
    g_core.draws++;
    core_note(RT_OP_RAND, value);
    return value;
}

uint64_t rt_rand_state(void) { return g_core.rand_state; }

void rt_set_rand_state(uint64_t state) { g_core.rand_state = state; }

extern "C" void zol_rands(void) {
    core_note(RT_OP_RANDS, 0);
    core_restart_random();
}
