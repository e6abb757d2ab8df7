// What both object rings do with a new enemy or shot: a cleared slot at its place and picture.
#include "game/battle/battle.h"
#include "game/state/arith.h"

void place_actor(Actor *a, int32_t type, int32_t x, int32_t y, int32_t u, int32_t v, int32_t w, int32_t h) {
    *a = Actor{};
    a->active = 1;
    a->type = type;
    a->x = x;
    a->y = y;
    a->fx = wrap_mul(x, 256);
    a->fy = wrap_mul(y, 256);
    a->u = u;
    a->v = v;
    a->w = w;
    a->h = h;
}
