// The particle ring: single pixels that fly straight and fade down a ramp.
#include <bit>
#include <cstddef>
#include <cstring>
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

// A particle record as two vectors of four lanes, (life, color, x, y) and (fx, fy, vx, vy), so
// that a frame's move and fade are a few operations on both halves at once. Sums are taken in
// unsigned lanes, which wrap as wrap_add does.
typedef int32_t Lanes __attribute__((vector_size(16)));
typedef uint32_t WrapLanes __attribute__((vector_size(16)));
static_assert(sizeof(Particle) == 2 * sizeof(Lanes) && offsetof(Particle, fx) == sizeof(Lanes),
              "a particle is its two halves");

// A live slot: the particle drawn where it was before this frame's move, moved, and on odd frames
// faded; false once that frees it. The bitmap marks exactly the live slots (a restored state too).
template <bool Fade> static inline bool update_particle(Particle &p) {
    zol_pixelSP(p.x, p.y, p.color & 255);
    unsigned char *const bytes = reinterpret_cast<unsigned char *>(&p);
    Lanes head, tail;
    memcpy(&head, bytes, sizeof head);
    memcpy(&tail, bytes + sizeof head, sizeof tail);
    tail = (Lanes)((WrapLanes)tail +
                   __builtin_shufflevector((WrapLanes)tail, WrapLanes{}, 2, 3, 4, 4)); // fx += vx, fy += vy
    if (Fade) {
        head = (Lanes)((WrapLanes)head - WrapLanes{1, 1, 0, 0}); // life and color one step down
    }
    head = __builtin_shufflevector(head, tail >> 8, 0, 1, 4, 5); // x = fx >> 8, y = fy >> 8
    memcpy(bytes, &head, sizeof head);
    memcpy(bytes + sizeof head, &tail, sizeof tail);
    return !Fade || head[0] != 0;
}

// Slot by slot in index order, only the slots the bitmap marks: most of the ring is empty early
// in a battle, and most of it full later, when a word of 64 live slots is walked straight.
template <bool Fade> static void update_particle_ring(void) {
    for (int32_t w = 0; w < PARTICLE_WORDS; w++) {
        const uint64_t live = g_particle_live[w];
        Particle *base = &g_particles[w * 64];
        uint64_t freed = 0;
        if (live == ~uint64_t{0}) {
#pragma GCC unroll 2
            for (int32_t k = 0; k < 64; k++) {
                freed |= uint64_t{!update_particle<Fade>(base[k])} << k;
            }
        } else {
            for (uint64_t bits = live; bits != 0; bits &= bits - 1) {
                const int32_t k = std::countr_zero(bits);
                freed |= uint64_t{!update_particle<Fade>(base[k])} << k;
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
