// zol_kkd and zol_kkd2rad: the direction between two points as an angle step.
#include <algorithm>
#include "game/host/zol.h"
#include "runtime/core/core_state.h"
#include "runtime/core/trig_tables.h"
#include "runtime/core/turn.h"

namespace {

// atan(p / b) in steps, rounded to the nearest step (an exact boundary rounds
// down), for 0 <= p <= b, b > 0: 0 to 78. Both are scaled down together until
// the comparison with the 32-bit fixed-point boundaries fits 64 bits.
int32_t octant_steps(uint64_t p, uint64_t b) {
    while (b >= (uint64_t{1} << 31)) {
        p >>= 1;
        b >>= 1;
    }
    const uint64_t lhs = p << 32;
    const uint32_t *end = kOctantBounds + RT_OCTANT_BOUNDS;
    const uint32_t *at =
        std::partition_point(kOctantBounds, end, [&](uint32_t bound) { return lhs > uint64_t{bound} * b; });
    return static_cast<int32_t>(at - kOctantBounds);
}

// The angle of a vector in steps from one axis (b along it, p across it,
// both >= 0, not both 0): 0 to 157.
int32_t quarter_steps(uint64_t p, uint64_t b) { return p <= b ? octant_steps(p, b) : RT_QUARTER - octant_steps(b, p); }

uint64_t magnitude(int64_t v) { return static_cast<uint64_t>(v < 0 ? -v : v); }

} // namespace

// The code is the angle itself; equal points face down (0).
extern "C" int32_t zol_kkd(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    const uint64_t ax = magnitude(dx);
    const uint64_t ay = magnitude(dy);
    int32_t angle = 0;
    if (dx >= 0 && dy > 0) {
        angle = quarter_steps(ax, ay); // from down towards right
    } else if (dx > 0 && dy <= 0) {
        angle = RT_QUARTER + quarter_steps(ay, ax); // from right towards up
    } else if (dx <= 0 && dy < 0) {
        angle = 2 * RT_QUARTER + quarter_steps(ax, ay); // from up towards left
    } else if (dx < 0 && dy >= 0) {
        angle = 3 * RT_QUARTER + quarter_steps(ay, ax); // from left towards down
    }
    angle = core_reduce_angle(angle);
    core_note(RT_OP_KKD, angle, x1, y1, x2, y2);
    return angle;
}

extern "C" int32_t zol_kkd2rad(int32_t k) {
    const int32_t angle = core_reduce_angle(k);
    core_note(RT_OP_KKD2RAD, angle, k);
    return angle;
}
