// Aiming a depth charge: where the ship must stand, and when to release, to hit a target.
#include "tools/demo_search/intercept.h"

#include "game/battle/battle.h"

namespace {

// A target on a straight course: its box on the frame `k` frames from now is
// tested at x = (fx + (k - 1) * vx) >> 8, y = (fy + (k - 1) * vy) >> 8.
struct Course {
    int32_t fx, fy, vx, vy, w, h;
};

bool course_of(const Actor &a, bool is_shot, Course *c) {
    if (is_shot) {
        if (a.type != SHOT_TORPEDO) {
            return false;
        }
        *c = {a.fx, a.fy, 0, -a.param, a.w, a.h};
        return true;
    }
    if (a.type == ENEMY_SUBMARINE_WEST || a.type == ENEMY_SUBMARINE_EAST) {
        const int32_t dir = a.type == ENEMY_SUBMARINE_WEST ? -1 : 1;
        *c = {a.fx, a.fy, dir * a.param, 0, a.w, a.h};
        return true;
    }
    return false;
}

// The range of ship x, [lo, hi], from which a charge released `release`
// frames from now meets the target; false when there is none.
bool hit_window(const Course &c, int32_t release, int32_t *lo, int32_t *hi) {
    *lo = SHIP_MAX_X + 1;
    *hi = -1;
    const int32_t y0 = g_ship_y + CHARGE_DROP_DY;
    for (int32_t j = 1;; j++) {
        const int32_t cy = y0 + CHARGE_SINK * j;
        if (cy > SEA_FLOOR_Y) {
            break;
        }
        const int32_t k = release + j;
        const int64_t tx = ((int64_t)c.fx + (int64_t)(k - 1) * c.vx) >> 8;
        const int64_t ty = ((int64_t)c.fy + (int64_t)(k - 1) * c.vy) >> 8;
        if (!(ty < cy + CHARGE_H && cy < ty + c.h)) {
            if (ty + c.h <= cy && c.vy >= 0) {
                break; // the charge has sunk past a target that does not rise
            }
            continue;
        }
        // Charge x in (tx - CHARGE_W, tx + w): ship x in (tx - CHARGE_W - CHARGE_DROP_DX, tx + w - CHARGE_DROP_DX).
        const int64_t a = tx - CHARGE_W - CHARGE_DROP_DX + 1;
        const int64_t b = tx + c.w - CHARGE_DROP_DX - 1;
        if (a < *lo) {
            *lo = (int32_t)a;
        }
        if (b > *hi) {
            *hi = (int32_t)b;
        }
    }
    if (*lo < 0) {
        *lo = 0;
    }
    if (*hi > SHIP_MAX_X) {
        *hi = SHIP_MAX_X;
    }
    return *lo <= *hi;
}

// The earliest release from which the ship, moving up to SHIP_MAX_STEP a frame
// before the release frame, can stand inside the window, aiming for its middle.
bool earliest_intercept(const Course &c, int32_t from, int32_t horizon, Intercept *out) {
    for (int32_t r = from; r <= horizon; r++) {
        int32_t lo = 0, hi = 0;
        if (!hit_window(c, r, &lo, &hi)) {
            continue;
        }
        const int32_t reach = SHIP_MAX_STEP * (r - 1);
        const int32_t near = g_ship_x - reach, far = g_ship_x + reach;
        const int32_t mid = (lo + hi) / 2;
        if (hi < near || lo > far) {
            continue;
        }
        out->release = r;
        out->ship_x = mid < near ? near : mid > far ? far : mid;
        return true;
    }
    return false;
}

// For each target: its earliest intercept and two later ones, which leave
// more time for moving or stand nearer the middle of the hit window.
int32_t intercepts_of(const Course &c, Intercept *out, int32_t room, int32_t horizon) {
    int32_t n = 0;
    int32_t from = 1;
    for (int32_t pass = 0; pass < 3 && n < room; pass++) {
        if (!earliest_intercept(c, from, horizon, &out[n])) {
            break;
        }
        from = out[n].release + 4;
        n++;
    }
    return n;
}

} // namespace

int32_t find_intercepts(Intercept *out, int32_t max, int32_t horizon) {
    int32_t n = 0;
    Course c;
    for (const Actor &e : g_enemies) {
        if (e.active != 0 && course_of(e, false, &c)) {
            n += intercepts_of(c, out + n, max - n, horizon);
        }
    }
    for (const Actor &s : g_shots) {
        if (s.active != 0 && course_of(s, true, &c)) {
            n += intercepts_of(c, out + n, max - n, horizon);
        }
    }
    return n;
}
