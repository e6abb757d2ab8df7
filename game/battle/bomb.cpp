// Bombs: fall from an aircraft, leaving sparks, and end in a splash in the sea.
#include "game/battle/battle.h"
#include "game/host/zol.h"

int32_t bomb_behaviour(Actor *s) {
    if (s->y > SURFACE_Y + 4) {
        splash_shot(s, 4);
        return 0;
    }
    s->timer = (s->timer + 1) % 4;
    if (s->timer == 0) {
        spawn_particle(6, s->x + 4, s->y + 4, 0, 0);
    }
    s->fy += s->param;
    return 1;
}
