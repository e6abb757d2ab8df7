// zol_sin and zol_cos: 628 steps to the turn, scale 256, from the quarter table.
#include "game/host/zol.h"
#include "runtime/core/core_state.h"
#include "runtime/core/trig_tables.h"
#include "runtime/core/turn.h"

int32_t core_reduce_angle(int32_t a) {
    const int32_t r = a % RT_SIN_STEPS;
    return r < 0 ? r + RT_SIN_STEPS : r;
}

namespace {
// The sine table at a step 0 to 627, times 256.
int32_t table_sine(int32_t a) {
    const int32_t quarter = a / RT_QUARTER;
    const int32_t k = a % RT_QUARTER;
    switch (quarter) {
    case 0: return kQuarterSine[k];
    case 1: return kQuarterSine[RT_QUARTER - k];
    case 2: return -kQuarterSine[k];
    default: return -kQuarterSine[RT_QUARTER - k];
    }
}
} // namespace

extern "C" int32_t zol_sin(int32_t a) {
    const int32_t value = table_sine(core_reduce_angle(a));
    core_note(RT_OP_SIN, value, a);
    return value;
}

extern "C" int32_t zol_cos(int32_t a) {
    const int32_t value = table_sine(core_reduce_angle(core_reduce_angle(a) + RT_QUARTER));
    core_note(RT_OP_COS, value, a);
    return value;
}
