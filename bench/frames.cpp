// The benchmarks' spans of frames: a battle with every pool full, the attract sequence's logo and
// title, and the demo play, each made from a real run of the game on the built-in assets.
#include "bench/frames.h"

#include "bench/bench_support.h"
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/save/save.h"
#include "game/scene/scene.h"
#include "game/state/game_view.h"
#include "runtime/core/linked_module.h"
#include "runtime/snapshot/snapshot.h"
#include "runtime/snapshot/state_table.h"

namespace {

// The full battle's start, for its light restore.
BattleBlock g_full_block;
uint32_t g_full_score;
uint64_t g_full_rand;

int32_t scene_now(void) {
    GameView view;
    rt_game_view(&view);
    return view.scene;
}

std::vector<uint8_t> save_state(void) {
    std::vector<uint8_t> bytes(game_snapshot_size());
    game_snapshot_save(bytes.data(), bytes.size());
    return bytes;
}

// Every slot of every pool live and spread over the field, kept clear of the ship so that the
// frame runs its full course.
void fill_pools(void) {
    g_attract = 0;
    g_scene = SCENE_BATTLE;
    g_config = Config{0, 0, 1, 0};
    reset_battle();
    for (int32_t i = 0; i < PARTICLE_SLOTS; i++) {
        spawn_particle(i % 7, (i * 37) % 240, 112 + (i * 53) % 190, (i % 9) * 40 - 160, (i % 5) * 50 - 100);
    }
    for (int32_t i = 0; i < CHARGE_SLOTS; i++) {
        drop_charge(8 + 28 * i, 120 + 20 * i);
    }
    for (int32_t i = 0; i < SHOT_SLOTS; i++) {
        const int32_t type = i % SHOT_TYPES;
        const int32_t y = type == SHOT_BOMB ? 20 + i % 60 : 130 + i % 150;
        // Turns 0 to 3: a bomb's spark and a torpedo's trail both reach them in play.
        spawn_shot(type, (i * 29) % 232, y, type == SHOT_HOMING ? (i * 41) % 628 : 300, i % 4, 0);
    }
    for (int32_t i = 0; i < ENEMY_SLOTS; i++) {
        const int32_t type = i % ENEMY_TYPES;
        const int32_t y = type <= 1 ? 130 + i * 2 : type <= 3 ? 12 + i % 24 : type <= 5 ? 128 + i % 48 : 290;
        spawn_enemy(type, 16 + (i * 13) % 200, y);
    }
    for (int32_t i = 0; i < EXPLOSION_SLOTS; i++) {
        spawn_explosion((i * 31) % 200, 120 + (i * 17) % 150);
        g_explosions[i].age = 1 + i % 44;
    }
    g_frame = 50;
}

void step(int32_t pressed, int32_t x, int32_t y) {
    rt_set_touch(pressed, x, y);
    rt_frame();
}

bool is_copy(RtOp op) { return op == RT_OP_PUTSP || op == RT_OP_PUTSPM || op == RT_OP_PUTBG || op == RT_OP_PUTBG2; }

} // namespace

int64_t clipped_pixels(const RtCall &c) {
    const int64_t bank = c.args[0], u = c.args[1], v = c.args[2], w = c.args[3], h = c.args[4], x = c.args[5],
                  y = c.args[6];
    if ((bank != 0 && bank != 1) || w <= 0 || h <= 0) {
        return 0;
    }
    const int64_t i0 = std::max<int64_t>({0, -x, -u}), i1 = std::min<int64_t>({w, RT_SCREEN_W - x, RT_SHEET_SIZE - u});
    const int64_t j0 = std::max<int64_t>({0, -y, -v}), j1 = std::min<int64_t>({h, RT_SCREEN_H - y, RT_SHEET_SIZE - v});
    return i0 < i1 && j0 < j1 ? (i1 - i0) * (j1 - j0) : 0;
}

namespace {

// Runs the span once with the recording on, keeping its copies, then checks that a second run
// from the snapshot ends on the same picture.
bool record_span(FrameSpan *span) {
    game_snapshot_load(span->start.data(), span->start.size(), nullptr, 0);
    rt_set_recording(1);
    for (int32_t f = 0; f < span->frames; f++) {
        step(span->pressed, span->x, span->y);
        size_t count = 0;
        const RtCall *calls = rt_calls(&count);
        std::vector<RtCall> copies;
        for (size_t i = 0; i < count; i++) {
            if (is_copy(calls[i].op)) {
                copies.push_back(calls[i]);
                span->copied_pixels += clipped_pixels(calls[i]);
            }
        }
        span->copies.push_back(std::move(copies));
    }
    rt_set_recording(0);
    span->picture = bench_picture();
    restore_span(*span);
    run_frames(*span);
    return bench_picture() == span->picture;
}

} // namespace

void bench_power_on(void) {
    static std::vector<uint8_t> first;
    bench_machine();
    state_reset_module(); // every global as loaded, whatever ran before the first call
    rt_start(&kLinkedGame);
    if (first.empty()) {
        first = save_state();
    }
    game_snapshot_load(first.data(), first.size(), nullptr, 0);
}

namespace {

const char *make_span(SpanId id, FrameSpan *span) {
    bench_power_on();
    if (id == SPAN_FULL_BATTLE) {
        fill_pools();
        g_full_block = g_battle;
        g_full_score = g_score;
        g_full_rand = rt_rand_state();
        *span = FrameSpan{save_state(), 1, 1, 200, 100, {}, 0, 0, true};
        return record_span(span) ? nullptr : "the full battle frame did not repeat";
    }
    // The sound choice (ON), then the attract sequence from its start, untouched.
    for (int32_t f = 0; f < 20; f++) {
        step(0, 0, 0);
    }
    step(1, 143, 176);
    step(0, 143, 176);
    std::vector<uint8_t> attract = save_state();
    int32_t frames = 0;
    for (; scene_now() != SCENE_BATTLE && frames < 5000; frames++) {
        step(0, 143, 176);
    }
    if (scene_now() != SCENE_BATTLE) {
        return "the attract sequence never reached the demo play";
    }
    if (id == SPAN_ATTRACT) {
        *span = FrameSpan{attract, frames, 0, 143, 176, {}, 0, 0};
    } else {
        *span = FrameSpan{save_state(), 600, 0, 143, 176, {}, 0, 0};
    }
    return record_span(span) ? nullptr : "the span did not repeat from its snapshot";
}

} // namespace

const FrameSpan *frame_span(SpanId id, const char **why) {
    static FrameSpan spans[SPAN_COUNT];
    static const char *failed[SPAN_COUNT];
    static bool made[SPAN_COUNT];
    if (!made[id]) {
        failed[id] = make_span(id, &spans[id]);
        made[id] = true;
    }
    *why = failed[id];
    if (failed[id]) {
        return nullptr;
    }
    // Whatever ran since, the game stands at the span's start again, wholly, so that the light
    // restore of a battle-only span finds everything else as it was. A start the loader refuses
    // would leave the game where the last benchmark left it.
    static char refused[SPAN_COUNT][256];
    if (!game_snapshot_load(spans[id].start.data(), spans[id].start.size(), refused[id], sizeof refused[id])) {
        *why = refused[id];
        return nullptr;
    }
    return &spans[id];
}

const FrameSpan *span_or_skip(benchmark::State &state, SpanId id) {
    const char *why = nullptr;
    const FrameSpan *span = frame_span(id, &why);
    if (!span) {
        state.SkipWithError(why);
    }
    return span;
}

const FrameSpan *span_end_or_skip(benchmark::State &state, SpanId id) {
    const FrameSpan *span = span_or_skip(state, id);
    if (span) {
        restore_span(*span);
        run_frames(*span);
    }
    return span;
}

void restore_span(const FrameSpan &span) {
    if (span.battle_only) {
        g_battle = g_full_block;
        g_score = g_full_score;
        g_scene = SCENE_BATTLE;
        g_attract = 0;
        rt_set_rand_state(g_full_rand);
        return;
    }
    game_snapshot_load(span.start.data(), span.start.size(), nullptr, 0);
}

void run_frames(const FrameSpan &span) {
    for (int32_t f = 0; f < span.frames; f++) {
        step(span.pressed, span.x, span.y);
    }
}

void replay_copies(const FrameSpan &span) {
    for (const std::vector<RtCall> &frame : span.copies) {
        for (const RtCall &c : frame) {
            const int32_t *a = c.args;
            switch (c.op) {
            case RT_OP_PUTSP: zol_putSP(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); break;
            case RT_OP_PUTSPM: zol_putSPM(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
            case RT_OP_PUTBG: zol_putBG(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); break;
            default: zol_putBG2(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); break;
            }
        }
    }
}
