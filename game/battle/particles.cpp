// The particle ring: single pixels that fly straight and fade down a ramp.
#include <bit>
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/state/arith.h"

void spawn_particle(int32_t ramp, int32_t x, int32_t y, int32_t vx, int32_t vy) {
    Particle *p = &g_particles[g_particle_next];
    p->life = 16;
    p->color = ramp * 16 + 15;
    p->x = x;
    p->y = y;
    p->fx = wrap_mul(x, 256);
    p->fy = wrap_mul(y, 256);
    p->vx = vx;
    p->vy = vy;
    g_particle_live[g_particle_next / 64] |= uint64_t{1} << (g_particle_next % 64);
    g_particle_next = (g_particle_next + 1) & (PARTICLE_SLOTS - 1);
}

// Each live particle's pixel where it was before this frame's move, in slot order. The bitmap
// marks the slots that may be alive: most of the ring is empty most of the time.
static void draw_particles(void) {
    for (int32_t w = 0; w < PARTICLE_WORDS; w++) {
        for (uint64_t bits = g_particle_live[w]; bits != 0; bits &= bits - 1) {
            const Particle &p = g_particles[w * 64 + std::countr_zero(bits)];
            if (p.life != 0) {
                zol_pixelSP(p.x, p.y, p.color & 255);
            }
        }
    }
}

// One live particle's move and fade; false once its life has run out.
static inline bool move_particle(Particle &p, bool fade) {
    const int32_t fx = wrap_add(p.fx, p.vx), fy = wrap_add(p.fy, p.vy);
    p.fx = fx;
    p.fy = fy;
    p.x = fx >> 8;
    p.y = fy >> 8;
    if (fade) {
        p.color -= 1;
        p.life -= 1;
    }
    return p.life != 0;
}

// Moves and fades every live particle, letting go of the slots whose life ran out. It calls
// nothing, so the particles stay in registers, apart from the drawing that goes before.
static void move_particles(bool fade) {
    for (int32_t w = 0; w < PARTICLE_WORDS; w++) {
        uint64_t live = g_particle_live[w];
        Particle *base = &g_particles[w * 64];
        for (uint64_t bits = live; bits != 0; bits &= bits - 1) {
            const int32_t k = std::countr_zero(bits);
            if (base[k].life == 0 || !move_particle(base[k], fade)) {
                live &= ~(uint64_t{1} << k);
            }
        }
        g_particle_live[w] = live;
    }
}

// Drawn first, then moved: the same calls in the same order as a walk over the ring that drew
// and moved each particle in turn.
void update_particles(void) {
    draw_particles();
    move_particles((g_frame & 1) != 0);
}

void spawn_splash(int32_t count, int32_t x, int32_t y) {
    for (int32_t i = 0; i < count; i++) {
        const int32_t r1 = zol_rand();
        const int32_t r2 = zol_rand();
        spawn_particle(3, x, y, (r2 % 512) - 256, -(r1 % 512));
    }
}
