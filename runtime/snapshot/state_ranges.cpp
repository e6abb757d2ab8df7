// The ranges the game's own play keeps every saved value in (the battle's and the screens' code
// shows where each comes from): a crafted or mistaken snapshot holding anything else is refused
// before it is loaded, since the game trusts these values as table indices, counters and places.
#include "runtime/snapshot/state_ranges.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/scene/pause.h"
#include "game/scene/scene.h"
#include "game/state/state.h"
#include "runtime/common/message.h"
#include "runtime/core/core_state.h"
#include "runtime/snapshot/sprite_range.h"

namespace {

struct Range {
    int64_t lo, hi;
};

constexpr Range FLAG = {0, 1};
constexpr Range ZERO = {0, 0};
constexpr Range only(int64_t v) { return {v, v}; }

// Where enemies, their shots and the explosions can be: they leave past the screen's edges a few
// pixels a frame, and explosions stand 24 pixels up and left of what burst.
constexpr Range FIELD_X = {-64, RT_SCREEN_W + 64};
constexpr Range FIELD_Y = {-64, RT_SCREEN_H + 64};
constexpr Range BLAST_X = {-128, RT_SCREEN_W + 64};
constexpr Range BLAST_Y = {-128, RT_SCREEN_H + 64};

// Each kind of enemy or shot, as its behaviour leaves a live one between two frames.
struct ActorRanges {
    Range x, y, param, timer, state, extra, phase, u, v, w, h;
};

// clang-format off
const ActorRanges ENEMY_RANGES[ENEMY_TYPES] = {
    // Submarines: speed 128 to 639, propeller turn 0 to 15, reload, engine count up to 2047.
    {FIELD_X, FIELD_Y, {128, 639}, {0, 15}, {0, RELOAD_PASSES}, {0, 2047}, ZERO, only(48), only(80), only(24), only(16)},
    {FIELD_X, FIELD_Y, {128, 639}, {0, 15}, {0, RELOAD_PASSES}, {0, 2047}, ZERO, only(72), only(80), only(24), only(16)},
    // Aircraft: propeller turn 0 to 15 (two pictures), reload.
    {FIELD_X, FIELD_Y, {0, 15}, ZERO, {0, RELOAD_PASSES}, ZERO, ZERO, {112, 128}, only(80), only(16), only(16)},
    {FIELD_X, FIELD_Y, {0, 15}, ZERO, {0, RELOAD_PASSES}, ZERO, ZERO, {144, 160}, only(80), only(16), only(16)},
    // Leapers: speed 0 to 255, a stage's passes (30 to 93 for the first), stages 0 to 8, passes
    // under water 16 to 79 before swimming on, phase under water, in the air, back in; a picture a stage.
    {FIELD_X, FIELD_Y, {0, 255}, {0, 93}, {0, 8}, {0, 79}, {0, 2}, {0, 112}, only(96), only(16), only(16)},
    {FIELD_X, FIELD_Y, {0, 255}, {0, 93}, {0, 8}, {0, 79}, {0, 2}, {128, 240}, only(96), only(16), only(16)},
    // Hoppers: take-off, airborne, resting; the jump's speed from 512 down past -512, or the rest's 80 passes.
    {FIELD_X, FIELD_Y, {0, 2}, {-1024, 512}, FLAG, ZERO, ZERO, {152, 168}, only(112), only(16), only(16)},
    {FIELD_X, FIELD_Y, {0, 2}, {-1024, 512}, FLAG, ZERO, ZERO, {152, 168}, only(112), only(16), only(16)},
};

const ActorRanges SHOT_RANGES[SHOT_TYPES] = {
    // Torpedoes: speed 300 to 300 + 16 x level 15, trail turn 0 to 7, through the surface or not.
    {FIELD_X, FIELD_Y, {300, 540}, {0, 7}, FLAG, ZERO, ZERO, {176, 184}, only(80), only(8), only(8)},
    // Bombs: speed 300, spark turn 0 to 3.
    {FIELD_X, FIELD_Y, only(300), {0, 3}, ZERO, ZERO, ZERO, only(176), only(88), only(8), only(8)},
    // Homing shots: the launch headings 157 and 471 turned by at most 20 steps of 10, a pass count
    // that lasts until the shot has wrapped below the screen (at two pixels a pass or more), and a
    // place that sinks without end: nothing removes it below the screen.
    {FIELD_X, {-64, INT32_MAX >> 8}, {-43, 671}, {0, 1 << 24}, FLAG, ZERO, ZERO, {208, 216}, only(72), only(8), only(8)},
};
// clang-format on

// Keeps the first value found out of range, with its field's name, as the reason for refusing.
class Checker {
public:
    Checker(char *error, size_t size) : error_(error), size_(size) {}
    bool ok() const { return ok_; }

    void check(const char *field, int64_t value, Range r) { require(value >= r.lo && value <= r.hi, field, value); }
    // A member of slot i of a pool, named "enemies[5].type".
    void check(const char *pool, int32_t slot, const char *member, int64_t value, Range r) {
        require(value >= r.lo && value <= r.hi, pool, slot, member, value);
    }
    void require(bool in_range, const char *pool, int32_t slot, const char *member, int64_t value) {
        if (ok_ && !in_range) {
            char field[64];
            snprintf(field, sizeof field, "%s[%d].%s", pool, (int)slot, member);
            require(false, field, value);
        }
    }
    void require(bool in_range, const char *field, int64_t value) {
        if (ok_ && !in_range) {
            ok_ = false;
            fail(error_, size_, "snapshot refused: %s out of range: %lld", field, (long long)value);
        }
    }

private:
    char *error_;
    size_t size_;
    bool ok_ = true;
};

// A place kept twice, in pixels and in 1/256 pixels: the pixel is the fine place's whole part.
Range fine_place(int32_t pixel) { return {(int64_t)pixel * 256, (int64_t)pixel * 256 + 255}; }

// A free slot is written whole before it is used again, so only its flag matters: each slot's flag
// word is read alone, and only a slot in use is read whole and checked.
template <typename G, typename T, size_t N, typename Check>
void check_live(const Checker &c, const SavedGlobal<G> &saved, const T (&pool)[N], int32_t T::*flag, Check check) {
    const uint8_t *flags = saved.at(&(pool[0].*flag));
    for (int32_t i = 0; i < (int32_t)N; i++) {
        int32_t in_use;
        memcpy(&in_use, flags + i * sizeof(T), sizeof in_use);
        if (in_use == 0)
            continue;
        if (!c.ok())
            return;
        check(i, saved.get(pool[i]));
    }
}

void check_actor(Checker &c, const char *pool, int32_t slot, const Actor &a, const ActorRanges *kinds, int32_t count) {
    c.check(pool, slot, "active", a.active, FLAG);
    if (a.active == 0)
        return;
    c.check(pool, slot, "type", a.type, {0, count - 1});
    if (!c.ok())
        return;
    const ActorRanges &r = kinds[a.type];
    c.check(pool, slot, "x", a.x, r.x);
    c.check(pool, slot, "y", a.y, r.y);
    c.check(pool, slot, "fx", a.fx, fine_place(a.x));
    c.check(pool, slot, "fy", a.fy, fine_place(a.y));
    c.check(pool, slot, "bank", a.bank, ZERO);
    c.check(pool, slot, "u", a.u, r.u);
    c.check(pool, slot, "v", a.v, r.v);
    c.check(pool, slot, "w", a.w, r.w);
    c.check(pool, slot, "h", a.h, r.h);
    c.check(pool, slot, "param", a.param, r.param);
    c.check(pool, slot, "timer", a.timer, r.timer);
    c.check(pool, slot, "state", a.state, r.state);
    c.check(pool, slot, "extra", a.extra, r.extra);
    c.check(pool, slot, "phase", a.phase, r.phase);
}

// Particles are spawned with 16 frames of life at the top of a colour ramp (ramps 0 to 6, 16
// colours each) and step down it a colour a life; their places wrap with the homing shots'.
void check_particle(Checker &c, int32_t slot, const Particle &q) {
    c.check("particles", slot, "life", q.life, {0, 16});
    if (q.life <= 0 || !c.ok())
        return;
    const int64_t ramp_start = (int64_t)q.color - (q.life - 1);
    c.require(ramp_start >= 0 && ramp_start <= 6 * 16 && ramp_start % 16 == 0, "particles", slot, "color", q.color);
    c.check("particles", slot, "vx", q.vx, {-1023, 1023});
    c.check("particles", slot, "vy", q.vy, {-1023, 1023});
}

void check_battle(Checker &c, const SavedGlobal<BattleBlock> &saved) {
    if (!saved)
        return;
    const BattleBlock &b = g_battle; // the members' places: their values are read from the payload
    c.check("level", saved.get(b.level), {0, 15});
    c.check("ship_x", saved.get(b.ship_x), {0, SHIP_MAX_X});
    // 91 as a battle starts, bobbing two pixels down and back; 0 before the first battle.
    c.check("ship_y", saved.get(b.ship_y), {0, 93});
    c.check("ship_dir", saved.get(b.ship_dir), FLAG);
    c.check("bob", saved.get(b.bob), {0, 31});
    c.check("touch_held", saved.get(b.touch_held), FLAG);
    // The death sequence's frames: the game leaves the battle at 182.
    c.check("death", saved.get(b.death), {0, 182});
    c.check("particle_next", saved.get(b.particle_next), {0, PARTICLE_SLOTS - 1});
    c.check("charge_next", saved.get(b.charge_next), {0, CHARGE_SLOTS - 1});
    c.check("shot_next", saved.get(b.shot_next), {0, SHOT_SLOTS - 1});
    c.check("enemy_next", saved.get(b.enemy_next), {0, ENEMY_SLOTS - 1});
    c.check("explosion_next", saved.get(b.explosion_next), {0, EXPLOSION_SLOTS - 1});
    // frame, level_timer, hits, misses and slide_x wrap in long battles: any value.
    uint64_t live[PARTICLE_WORDS] = {};
    check_live(c, saved, b.particles, &Particle::life, [&](int32_t i, const Particle &q) {
        check_particle(c, i, q);
        live[i / 64] |= uint64_t{1} << (i % 64);
    });
    // The frame walks the slots the bitmap marks and no others, so it must mark exactly the live
    // ones, as the game keeps it.
    for (int32_t w = 0; w < PARTICLE_WORDS; w++) {
        const uint64_t word = saved.get(b.particle_live[w]);
        c.require(word == live[w], "particle_live", w, "bits", (int64_t)word);
    }
    check_live(c, saved, b.charges, &Charge::active, [&](int32_t i, const Charge &k) {
        c.check("charges", i, "active", k.active, FLAG);
        // Dropped under the ship, sunk until it bursts on the floor.
        c.check("charges", i, "x", k.x, {0, RT_SCREEN_W});
        c.check("charges", i, "y", k.y, {0, SEA_FLOOR_Y + CHARGE_SINK});
    });
    check_live(c, saved, b.shots, &Actor::active, [&](int32_t i, const Actor &a) {
        check_actor(c, "shots", i, a, SHOT_RANGES, SHOT_TYPES);
    });
    check_live(c, saved, b.enemies, &Actor::active, [&](int32_t i, const Actor &a) {
        check_actor(c, "enemies", i, a, ENEMY_RANGES, ENEMY_TYPES);
    });
    check_live(c, saved, b.explosions, &Explosion::age, [&](int32_t i, const Explosion &e) {
        // Ages 1 to 44; 0 is a free slot.
        c.check("explosions", i, "age", e.age, {0, 44});
        c.check("explosions", i, "x", e.x, BLAST_X);
        c.check("explosions", i, "y", e.y, BLAST_Y);
    });
}

// The title's bubbles live 87 frames, growing to a radius of 8 and shrinking back, in one of 8
// colours, rising 300/256 pixels a frame from a place on the screen and swaying 2 pixels a frame.
void check_bubbles(Checker &c, const Payload &p) {
    c.check("bubble_next", p.get(&g_bubble_next), {0, BUBBLE_SLOTS - 1});
    const SavedGlobal bubbles(p, g_bubbles);
    if (!bubbles)
        return;
    check_live(c, bubbles, g_bubbles, &Bubble::age, [&c](int32_t i, const Bubble &b) {
        c.check("bubbles", i, "age", b.age, {0, 88});
        c.check("bubbles", i, "radius", b.radius, {0, 8});
        c.check("bubbles", i, "color", b.color, {56, 63});
        c.check("bubbles", i, "phase", b.phase, {0, 627});
        c.check("bubbles", i, "fx", b.fx, {-256 * 256, 512 * 256});
        c.check("bubbles", i, "fy", b.fy, {-256 * 256, RT_SCREEN_H * 256});
    });
}

// A screen's saved reading of the panel: pressed or not as the host reports it; its place and
// travel are the panel's own, any value.
void check_touch(Checker &c, const char *name, const Payload &p, const TouchState *saved) {
    c.check(name, p.get(&saved->pressed), FLAG);
}

void check_core(Checker &c, const Payload &p) {
    c.check("muted", p.get(&g_core.muted), FLAG);
    c.check("panel_pressed", p.get(&g_core.panel_pressed), FLAG);
    c.check("reading.pressed", p.get(&g_core.reading.pressed), FLAG);
    c.check("started", p.get(&g_core.started), FLAG);
    c.check("ended", p.get(&g_core.ended), FLAG);
    c.check("paused", p.get(&g_core.paused), FLAG);
    // Each sprite pixel is empty or one of the palette's 256 colours. Save states are loaded every
    // frame, so the layer is read in place, tested whole by a vector pass, and searched for the
    // first pixel out of range only when it fails.
    const uint8_t *raw = p.bytes_of(g_core.sprites, sizeof g_core.sprites);
    if (!raw || sprite_layer_in_range(raw))
        return;
    const auto pixel = [raw](int32_t i) {
        int16_t v;
        memcpy(&v, raw + i * sizeof v, sizeof v);
        return v;
    };
    int32_t i = 0;
    while (pixel(i) >= RT_SPRITE_EMPTY && pixel(i) <= 255)
        i++;
    c.check("sprites", i, "colour", pixel(i), {RT_SPRITE_EMPTY, 255});
}

} // namespace

bool check_state_ranges(const Payload &p, char *error, size_t error_size) {
    Checker c(error, error_size);
    c.check("scene", p.get(&g_scene), {0, SCENE_COUNT - 1});
    c.check("attract", p.get(&g_attract), FLAG);
    const struct {
        const char *name;
        const TouchState *saved;
    } touches[] = {
        {"skip_touch.pressed", &g_skip_touch},
        {"pause_touch.pressed", &g_pause_touch},
        {"sound_touch.pressed", &g_sound_touch},
        {"menu_touch.pressed", &g_menu_touch},
        {"ranking_touch.pressed", &g_ranking_touch},
        {"config_touch.pressed", &g_config_touch},
    };
    for (const auto &t : touches)
        check_touch(c, t.name, p, t.saved);
    check_bubbles(c, p);
    check_battle(c, SavedGlobal(p, g_battle));
    check_core(c, p);
    // The score, the high score, the settings and the ranking are any values SCORE.DAT and
    // CONFIG.DAT can hold; the game shows them as they are. The demo position is checked with
    // the demo pointer.
    return c.ok();
}
