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

// One slot the bitmap marks: the particle drawn where it was before this frame's move, moved, and
// on odd frames faded. False once the slot is free (a restored state may mark a free one).
template <bool Fade> static inline bool update_particle(Particle &p) {
    if (p.life == 0) {
        return false;
    }
    zol_pixelSP(p.x, p.y, p.color & 255);
    const int32_t fx = wrap_add(p.fx, p.vx), fy = wrap_add(p.fy, p.vy);
    p.fx = fx;
    p.fy = fy;
    p.x = fx >> 8;
    p.y = fy >> 8;
    if (Fade) {
        p.color -= 1;
        p.life -= 1;
        return p.life != 0;
    }
    return true;
}

// Slot by slot in index order, only the slots the bitmap marks: most of the ring is empty early
// in a battle, and most of it full later, when a word of 64 live slots is walked straight.
template <bool Fade> static void update_particle_ring(void) {
    for (int32_t w = 0; w < PARTICLE_WORDS; w++) {
        const uint64_t live = g_particle_live[w];
        Particle *base = &g_particles[w * 64];
        uint64_t freed = 0;
        if (live == ~uint64_t{0}) {
            for (int32_t k = 0; k < 64; k++) {
                if (!update_particle<Fade>(base[k])) {
                    freed |= uint64_t{1} << k;
                }
            }
        } else {
            for (uint64_t bits = live; bits != 0; bits &= bits - 1) {
                const int32_t k = std::countr_zero(bits);
                if (!update_particle<Fade>(base[k])) {
                    freed |= uint64_t{1} << k;
                }
            }
        }
        g_particle_live[w] = live & ~freed;
    }
}

void update_particles(void) {
    if (g_frame & 1) {
        update_particle_ring<true>();
    } else {
        update_particle_ring<false>();
    }
}

void spawn_splash(int32_t count, int32_t x, int32_t y) {
    for (int32_t i = 0; i < count; i++) {
        const int32_t r1 = zol_rand();
        const int32_t r2 = zol_rand();
        spawn_particle(3, x, y, (r2 % 512) - 256, -(r1 % 512));
    }
}
