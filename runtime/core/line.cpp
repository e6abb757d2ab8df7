// zol_lineSP: straight lines with both end points drawn, clipped before stepping.
#include <algorithm>
#include "game/host/zol.h"
#include "runtime/core/core_state.h"
#include "runtime/core/screen_clip.h"

namespace {

__extension__ typedef unsigned __int128 Wide;

// One line along its major axis a (the longer of the two extents) with minor
// axis b. Step i (0 to n) lands on a0 + sa*i, b0 + sb*round(i*m/n), halves
// rounded away from the start: the pixels of the classic integer stepper.
// Only the steps whose major coordinate is on the screen are walked, so a line
// of any length costs at most one screen width or height of steps.
struct Axis {
    int64_t start, delta, size, stride;
};

void trace(Axis a, Axis b, uint8_t c) {
    const int64_t n = a.delta < 0 ? -a.delta : a.delta;
    const int64_t m = b.delta < 0 ? -b.delta : b.delta;
    const int64_t sa = a.delta < 0 ? -1 : 1;
    const int64_t sb = b.delta < 0 ? -1 : 1;
    int64_t lo = sa > 0 ? -a.start : a.start - (a.size - 1);
    int64_t hi = sa > 0 ? a.size - 1 - a.start : a.start;
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, n);
    if (lo > hi) {
        return;
    }
    const int64_t den = 2 * n > 0 ? 2 * n : 1;
    const Wide num = Wide(2) * Wide(lo) * Wide(m) + Wide(n);
    int64_t q = static_cast<int64_t>(num / Wide(den));
    int64_t r = static_cast<int64_t>(num % Wide(den));
    for (int64_t i = lo; i <= hi; i++) {
        const int64_t pa = a.start + sa * i;
        const int64_t pb = b.start + sb * q;
        if (pb >= 0 && pb < b.size) {
            g_core.sprites[pa * a.stride + pb * b.stride] = c;
        } else if ((sb > 0) == (pb >= b.size)) {
            return; // the minor coordinate has left the screen for good
        }
        r += 2 * m;
        if (r >= den) {
            r -= den;
            q++;
        }
    }
}

} // namespace

extern "C" void zol_lineSP(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
    if (!core_output(RT_OP_LINESP, x1, y1, x2, y2, c)) {
        return;
    }
    core_mark_drawn_box(x1, y1, x2, y2);
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    const Axis x = {x1, dx, RT_SCREEN_W, 1};
    const Axis y = {y1, dy, RT_SCREEN_H, RT_SCREEN_W};
    if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
        trace(x, y, colour_index(c));
    } else {
        trace(y, x, colour_index(c));
    }
}
