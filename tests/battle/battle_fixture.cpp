// Battle test support: fresh battle, frames, sequences and call descriptions.
#include "tests/battle/battle_fixture.h"

#include "game/draw/text.h"
#include "game/host/zol.h"
#include "game/scene/scene.h"

// Turns host calls into text that tests can compare, search and print, and sets up battle state
// for them. The expected text from call_of passes through the same describe as the recorded calls,
// so both sides share one format. Actors and charges are written straight into the battle's global
// arrays. Helpers that make their own recording begin a new frame first, so calls still needed
// from the previous one must be copied beforehand.
std::string describe(const RtCall &call) {
    std::string out = rt_op_name(call.op);
    for (int32_t i = 0; i < call.argc; i++) {
        out += (i == 0 ? " " : ",") + std::to_string(call.args[i]);
    }
    return out;
}

std::string call_of(RtOp op, std::initializer_list<int32_t> args) {
    RtCall call = {};
    call.op = op;
    for (int32_t a : args) {
        call.args[call.argc++] = a;
    }
    return describe(call);
}

std::vector<std::string> recorded(void) {
    size_t n = 0;
    const RtCall *list = rt_calls(&n);
    std::vector<std::string> out;
    for (size_t i = 0; i < n; i++) {
        out.push_back(describe(list[i]));
    }
    return out;
}

bool contains_run(const std::vector<std::string> &hay, const std::vector<std::string> &needle) {
    if (needle.empty() || needle.size() > hay.size()) {
        // An empty needle is found anywhere, one longer than hay nowhere.
        return needle.empty();
    }
    // With 5 calls in hay and 3 in needle, the starts tried are 0, 1 and 2.
    for (size_t i = 0; i + needle.size() <= hay.size(); i++) {
        if (std::equal(needle.begin(), needle.end(), hay.begin() + (long)i)) {
            return true;
        }
    }
    return false;
}

void BattleTest::SetUp() {
    ModuleTest::SetUp();
    reset_battle();
    g_scene = SCENE_BATTLE;
    rt_begin_frame();
}

void BattleTest::battle_frame(int32_t pressed, int32_t x) {
    rt_set_touch(pressed, x, 100);
    rt_begin_frame();
    scene_battle();
}

std::vector<int32_t> BattleTest::sequence(int32_t n) {
    zol_rands();
    std::vector<int32_t> out;
    for (int32_t i = 0; i < n; i++) {
        out.push_back(zol_rand());
    }
    zol_rands();
    // Clears the draw count as well, so a test's rt_draws does not include the numbers read here.
    rt_begin_frame();
    return out;
}

std::vector<std::string> BattleTest::text_calls(int32_t x, int32_t y, const char *text) {
    rt_begin_frame();
    // Passing the text through "%s" keeps a percent sign in it literal.
    put_text(x, y, "%s", text);
    return recorded();
}

std::vector<std::string> BattleTest::status_calls(void) {
    rt_begin_frame();
    draw_status();
    return recorded();
}

Actor &BattleTest::place_enemy(int32_t slot, int32_t type, int32_t x, int32_t y, int32_t w, int32_t h) {
    Actor &e = g_enemies[slot];
    e = Actor{};
    e.active = 1;
    e.type = type;
    e.x = x;
    e.y = y;
    // fx and fy hold the position in 1/256 pixel, so x 50 becomes 12800; both forms must agree.
    e.fx = x * 256;
    e.fy = y * 256;
    e.w = w;
    e.h = h;
    return e;
}

Charge &BattleTest::place_charge(int32_t slot, int32_t x, int32_t y) {
    Charge &k = g_charges[slot];
    k = Charge{1, x, y};
    return k;
}

int32_t BattleTest::live_particles(void) {
    int32_t n = 0;
    for (const Particle &p : g_particles) {
        n += p.life != 0;
    }
    return n;
}

int32_t BattleTest::live_explosions(void) {
    int32_t n = 0;
    for (const Explosion &e : g_explosions) {
        n += e.age != 0;
    }
    return n;
}
