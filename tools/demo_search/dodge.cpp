// Steering clear of enemy shots: where the ship may stand while shots cross its waterline.
#include "tools/demo_search/dodge.h"

#include <initializer_list>

#include "game/battle/battle.h"

namespace {

constexpr int32_t HORIZON = 70; // frames ahead that a shot counts as a threat
constexpr int32_t MARGIN = 3;   // pixels kept clear either side of a shot's column

// Ship x values [lo, hi] that a shot will strike within HORIZON frames, and when it gets there.
struct Threat {
    int32_t lo, hi, arrival;
};

// Torpedoes rise and bombs fall straight; a homing shot may turn, so it blocks a wider column.
bool threat_of(const Actor &s, Threat *t) {
    int32_t gap = 0, speed = 256, widen = 0;
    if (s.type == SHOT_TORPEDO) {
        gap = s.y - (g_ship_y + SHIP_H);
        speed = s.param > 0 ? s.param : 1;
        if (s.y + s.h <= g_ship_y) {
            return false;
        }
    } else if (s.type == SHOT_BOMB) {
        gap = g_ship_y - (s.y + s.h);
        speed = s.param > 0 ? s.param : 1;
        if (s.y >= g_ship_y + SHIP_H) {
            return false;
        }
    } else {
        gap = s.y - (g_ship_y + SHIP_H);
        speed = 3 * 256;
        widen = 24;
        if (gap < 0) {
            gap = -gap;
        }
    }
    const int32_t arrival = gap > 0 ? gap * 256 / speed : 0;
    if (arrival > HORIZON) {
        return false;
    }
    t->lo = s.x - SHIP_W + 1 - MARGIN - widen;
    t->hi = s.x + s.w - 1 + MARGIN + widen;
    t->arrival = arrival;
    return true;
}

int32_t gather_threats(Threat *out) {
    int32_t n = 0;
    for (const Actor &s : g_shots) {
        if (s.active != 0 && threat_of(s, &out[n])) {
            n++;
        }
    }
    return n;
}

bool blocked(const Threat *threats, int32_t n, int32_t x) {
    for (int32_t i = 0; i < n; i++) {
        if (x >= threats[i].lo && x <= threats[i].hi) {
            return true;
        }
    }
    return false;
}

// A position the ship reaches before the shots over it arrive, nearest first.
int32_t nearest_clear(const Threat *threats, int32_t n, int32_t from) {
    for (int32_t d = 1; d <= SHIP_MAX_X; d++) {
        for (int32_t x : {from - d, from + d}) {
            if (x >= 0 && x <= SHIP_MAX_X && !blocked(threats, n, x)) {
                return x;
            }
        }
    }
    return from;
}

} // namespace

int32_t dodge_target(int32_t home_x) {
    home_x = home_x < 0 ? 0 : home_x > SHIP_MAX_X ? SHIP_MAX_X : home_x;
    Threat threats[SHOT_SLOTS];
    const int32_t n = gather_threats(threats);
    if (blocked(threats, n, g_ship_x)) {
        return nearest_clear(threats, n, g_ship_x);
    }
    const int32_t dir = home_x > g_ship_x ? 1 : -1;
    int32_t x = g_ship_x;
    while (x != home_x && !blocked(threats, n, x + dir)) {
        x += dir;
    }
    return x;
}
