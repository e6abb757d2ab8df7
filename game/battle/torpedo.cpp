// Torpedoes: rise from a submarine with a trail, splashing through the surface.
#include "game/battle/battle.h"
#include "game/host/zol.h"

int32_t torpedo_behaviour(Actor *s) {
    if (s->y < -8) {
        return 0;
    }
    rise_through_surface(s);
    const int32_t r1 = zol_rand();
    const int32_t r2 = zol_rand();
    spawn_particle(4, s->x + 4, s->y + 4, (r2 % 512) - 256, r1 % 512);
    s->fy -= s->param;
    s->timer = (s->timer + 1) % 8;
    s->u = 176 + 8 * (s->timer / 4);
    return 1;
}
