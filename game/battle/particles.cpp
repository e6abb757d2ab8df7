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

// Slot by slot in index order, as a walk over the whole ring would go, but only the slots the
// bitmap marks: most of the ring is empty most of the time.
void update_particles(void) {
    const bool fade = (g_frame & 1) != 0;
    for (int32_t w = 0; w < PARTICLE_WORDS; w++) {
        for (uint64_t bits = g_particle_live[w]; bits != 0; bits &= bits - 1) {
            const int32_t i = w * 64 + std::countr_zero(bits);
            Particle &p = g_particles[i];
            if (p.life != 0) {
                zol_pixelSP(p.x, p.y, p.color & 255);
                p.fx = wrap_add(p.fx, p.vx);
                p.fy = wrap_add(p.fy, p.vy);
                p.x = p.fx >> 8;
                p.y = p.fy >> 8;
                if (fade) {
                    p.color -= 1;
                    p.life -= 1;
                }
            }
            if (p.life == 0) {
                g_particle_live[w] &= ~(uint64_t{1} << (i % 64));
            }
        }
    }
}

void spawn_splash(int32_t count, int32_t x, int32_t y) {
    for (int32_t i = 0; i < count; i++) {
        const int32_t r1 = zol_rand();
        const int32_t r2 = zol_rand();
        spawn_particle(3, x, y, (r2 % 512) - 256, -(r1 % 512));
    }
}
