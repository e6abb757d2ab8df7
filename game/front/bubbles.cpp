// The title's rising bubbles: a ring of 64 slots that refuses when full.
#include "game/front/front.h"
#include "game/host/zol.h"
#include "game/state/arith.h"

// Bubbles grow by a pixel every 8 frames until this age, then shrink every 4.
constexpr int32_t BUBBLE_GROW_AGE = 60;
constexpr int32_t BUBBLE_RISE = 300; // 1/256 pixel per frame

static void step_bubble(Bubble *b) {
    b->age += 1;
    zol_circleSP(b->fx >> 8, b->fy >> 8, b->radius, b->color);
    b->fy -= BUBBLE_RISE;
    b->fx = wrap_add(b->fx, wrap_mul(2, zol_sin(7 * b->age + b->phase)));
    if (b->age < BUBBLE_GROW_AGE) {
        if (b->age % 8 == 0) {
            b->radius += 1;
        }
    } else if (b->age % 4 == 0) {
        b->radius -= 1;
        if (b->radius == 0) {
            b->age = 0;
        }
    }
}

void update_bubbles(void) {
    for (Bubble &b : g_bubbles) {
        if (b.age != 0) {
            step_bubble(&b);
        }
    }
}

void spawn_bubble(void) {
    Bubble *b = &g_bubbles[g_bubble_next];
    if (b->age != 0) {
        return;
    }
    b->age = 1;
    b->radius = 1;
    b->color = zol_rand() % 8 + 56;
    b->phase = zol_rand() % 628;
    b->fx = zol_rand() % ZOL_SCREEN_W * 256;
    b->fy = zol_rand() % ZOL_SCREEN_H * 256;
    g_bubble_next = (g_bubble_next + 1) % BUBBLE_SLOTS;
}
