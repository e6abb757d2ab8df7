// zol_circleSP: circle outlines by the midpoint rule, walked only where they can show.
#include <algorithm>
#include <cmath>
#include "game/host/zol.h"
#include "runtime/core/core_state.h"
#include "runtime/core/screen_clip.h"

namespace {

// Largest s with s * s <= v.
uint64_t isqrt(uint64_t v) {
    uint64_t s = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
    while (s > 0 && s > v / s) {
        s--;
    }
    while (s + 1 <= v / (s + 1)) {
        s++;
    }
    return s;
}

// The midpoint rule puts the arc of the first eighth at (p, g(p)) for every
// p >= 0 with p <= g(p), where g(p) is the largest y with p^2 + (y - 1/2)^2 < r^2,
// that is (2y - 1)^2 < 4 (r^2 - p^2). Every quantity fits 64 bits for r < 2^31.
int64_t arc_height(int64_t r, int64_t p) {
    const uint64_t n = 4 * (static_cast<uint64_t>(r * r) - static_cast<uint64_t>(p * p));
    return static_cast<int64_t>((isqrt(n - 1) + 1) / 2);
}

// One of the eight mirror images of the arc: p runs along the axis "along"
// (centre ca, direction sa, screen size la, stride ta), g along the other.
struct Mirror {
    int64_t ca, sa, la, ta;
    int64_t cb, sb, lb, tb;
};

void trace_arc(const Mirror &m, int64_t r, uint8_t c) {
    int64_t lo = m.sa > 0 ? -m.ca : m.ca - (m.la - 1);
    int64_t hi = m.sa > 0 ? m.la - 1 - m.ca : m.ca;
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, r - 1);
    if (lo > hi) {
        return;
    }
    int64_t g = arc_height(r, lo);
    for (int64_t p = lo; p <= hi; p++) {
        const uint64_t limit = 4 * (static_cast<uint64_t>(r * r) - static_cast<uint64_t>(p * p));
        while (g > 0 && static_cast<uint64_t>(2 * g - 1) * static_cast<uint64_t>(2 * g - 1) >= limit) {
            g--;
        }
        if (p > g) {
            return;
        }
        const int64_t pb = m.cb + m.sb * g;
        if (pb >= 0 && pb < m.lb) {
            g_core.sprites[(m.ca + m.sa * p) * m.ta + pb * m.tb] = c;
        }
    }
}

} // namespace

extern "C" void zol_circleSP(int32_t x, int32_t y, int32_t r, int32_t c) {
    if (!core_output(RT_OP_CIRCLESP, x, y, r, c)) {
        return;
    }
    if (r < 0) {
        return;
    }
    core_mark_drawn_box(int64_t{x} - r, int64_t{y} - r, int64_t{x} + r, int64_t{y} + r);
    const uint8_t colour = colour_index(c);
    if (r == 0) {
        if (x >= 0 && x < RT_SCREEN_W && y >= 0 && y < RT_SCREEN_H) {
            g_core.sprites[y * RT_SCREEN_W + x] = colour;
        }
        return;
    }
    for (int64_t sx : {-1, 1}) {
        for (int64_t sy : {-1, 1}) {
            trace_arc({x, sx, RT_SCREEN_W, 1, y, sy, RT_SCREEN_H, RT_SCREEN_W}, r, colour);
            trace_arc({y, sy, RT_SCREEN_H, RT_SCREEN_W, x, sx, RT_SCREEN_W, 1}, r, colour);
        }
    }
}
