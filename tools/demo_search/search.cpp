// The search for a demo play: chooses, decision by decision, where to steer and when to release.
#include "tools/demo_search/search.h"

#include <algorithm>
#include <memory>
#include "tools/demo_search/dodge.h"
#include "tools/demo_search/intercept.h"
#include "tools/demo_search/replay.h"

namespace {

constexpr int32_t MAX_INTERCEPTS = 64;
constexpr int32_t INTERCEPT_HORIZON = 90; // frames ahead to aim for
constexpr int32_t WAIT_FRAMES = 6;
constexpr int32_t LOOKAHEAD = 120; // frames the ship must live through after a plan
constexpr int32_t HIT_VALUE = 100;
constexpr int32_t MISS_COST = 60;
constexpr int32_t MAX_BACKTRACKS = 2000;
constexpr int32_t HOMES[] = {-1, 30, 108, 186}; // -1: stay where the look-ahead starts

int16_t held_at(int32_t ship_x) { return (int16_t)(ship_x + 12 + 1); }

// One candidate: steer for `release` - 1 frames towards ship_x and release on
// frame `release`; release 0 is a wait of WAIT_FRAMES frames where the ship stands.
struct Plan {
    int32_t release;
    int32_t ship_x;
};

struct Outcome {
    Plan plan;
    int32_t value;
    std::vector<int16_t> inputs;
};

struct Searcher {
    int32_t frames_simulated = 0;

    void step(int16_t v, std::vector<int16_t> *inputs) {
        replay_frame(v);
        inputs->push_back(v);
        frames_simulated++;
    }

    // Plays a plan from frame t; false if the ship dies on the way.
    bool play(const Plan &p, int32_t t, std::vector<int16_t> *inputs) {
        const int32_t len = p.release == 0 ? WAIT_FRAMES : p.release;
        const int32_t home = p.release == 0 ? g_ship_x : p.ship_x;
        for (int32_t k = 1; k <= len && t + (int32_t)inputs->size() < DEMO_FRAMES; k++) {
            step(k == p.release ? 0 : held_at(dodge_target(home)), inputs);
            if (g_death != 0) {
                return false;
            }
        }
        return true;
    }

    // Whether a dodging ship, holding the touch, lives through the look-ahead from frame t.
    bool survives(int32_t t, const BattleSnapshot &from) {
        for (int32_t home : HOMES) {
            replay_restore(&from);
            const int32_t target = home < 0 ? g_ship_x : home;
            bool alive = true;
            for (int32_t k = 0; k < LOOKAHEAD && t + k < DEMO_FRAMES && alive; k++) {
                replay_frame(held_at(dodge_target(target)));
                frames_simulated++;
                alive = g_death == 0;
            }
            if (alive) {
                return true;
            }
        }
        return false;
    }

    // The value of a plan from the snapshot at frame t, or false if it is not safe.
    bool evaluate(const Plan &p, int32_t t, const BattleSnapshot &start, Outcome *out) {
        replay_restore(&start);
        out->plan = p;
        out->inputs.clear();
        if (!play(p, t, &out->inputs)) {
            return false;
        }
        std::unique_ptr<BattleSnapshot> end(new BattleSnapshot);
        replay_save(end.get());
        if (!survives(t + (int32_t)out->inputs.size(), *end)) {
            return false;
        }
        // The look-ahead has let every charge in the water hit or miss.
        out->value = HIT_VALUE * g_hits - MISS_COST * g_misses - (int32_t)out->inputs.size();
        return true;
    }

    std::vector<Plan> candidates(void) {
        std::vector<Plan> plans = {{0, 0}};
        Intercept found[MAX_INTERCEPTS];
        const int32_t n = find_intercepts(found, MAX_INTERCEPTS, INTERCEPT_HORIZON);
        for (int32_t i = 0; i < n; i++) {
            // A release needs the touch held on the frame before it.
            if (found[i].release >= 2 || g_touch_held != 0) {
                plans.push_back({found[i].release, found[i].ship_x});
            }
        }
        return plans;
    }

    // The safe plans from frame t, best first (stable, so ties keep their order).
    std::vector<Outcome> rank(int32_t t, const BattleSnapshot &start) {
        replay_restore(&start);
        const std::vector<Plan> plans = candidates();
        std::vector<Outcome> safe;
        Outcome o;
        for (const Plan &p : plans) {
            if (evaluate(p, t, start, &o)) {
                safe.push_back(o);
            }
        }
        std::stable_sort(
            safe.begin(), safe.end(), [](const Outcome &a, const Outcome &b) { return a.value > b.value; });
        return safe;
    }
};

// One taken decision: where it started and the choices left at it.
struct Decision {
    std::unique_ptr<BattleSnapshot> start;
    int32_t t;
    std::vector<Outcome> choices;
    size_t taken;
};

} // namespace

// Each decision tries the intercepts of the submarines and torpedoes in the water
// and a short wait, replays each from the same snapshot, checks with a dodging
// look-ahead that the ship can still live on afterwards, and keeps the one with
// the most hits. A decision with nothing safe undoes the one before it.
SearchResult search_demo(void) {
    Searcher s;
    SearchResult result = {};
    std::vector<Decision> stack;
    std::vector<int16_t> inputs;
    replay_begin();
    int32_t t = 0;
    while (t < DEMO_FRAMES) {
        Decision d;
        d.start.reset(new BattleSnapshot);
        replay_save(d.start.get());
        d.t = t;
        d.choices = s.rank(t, *d.start);
        d.taken = 0;
        // Nothing safe here: take the next choice of the latest decision that has one.
        while (d.choices.empty() && !stack.empty() && result.backtracks < MAX_BACKTRACKS) {
            result.backtracks++;
            d = std::move(stack.back());
            stack.pop_back();
            d.taken++;
            if (d.taken >= d.choices.size()) {
                d.choices.clear();
            }
        }
        if (d.choices.empty()) {
            break;
        }
        const Outcome &o = d.choices[d.taken];
        t = d.t;
        inputs.resize(t);
        replay_restore(d.start.get());
        for (int16_t v : o.inputs) {
            replay_frame(v);
        }
        inputs.insert(inputs.end(), o.inputs.begin(), o.inputs.end());
        t += (int32_t)o.inputs.size();
        stack.push_back(std::move(d));
        result.decisions++;
    }
    inputs.resize(DEMO_FRAMES, 0);

    // The whole play once more from the start, for the figures.
    replay_begin();
    result.alive = 1;
    for (int32_t f = 0; f < DEMO_FRAMES; f++) {
        const int32_t ring = g_charge_next;
        bool was_active[ENEMY_SLOTS];
        bool on_screen[ENEMY_SLOTS];
        for (int32_t i = 0; i < ENEMY_SLOTS; i++) {
            const Actor &e = g_enemies[i];
            was_active[i] = e.active != 0;
            on_screen[i] = e.x >= -e.w && e.x <= 240;
        }
        const int32_t spawned = g_enemy_next;
        replay_frame(inputs[f]);
        result.drops += g_charge_next != ring;
        result.enemies_met += (g_enemy_next - spawned + ENEMY_SLOTS) % ENEMY_SLOTS;
        for (int32_t i = 0; i < ENEMY_SLOTS; i++) {
            // Only a kill removes an enemy that has not yet left the screen.
            result.enemies_destroyed += was_active[i] && on_screen[i] && g_enemies[i].active == 0;
        }
        result.alive &= g_death == 0;
    }
    result.final_level = g_level;
    result.hits = g_hits;
    result.misses = g_misses;
    result.inputs = inputs;
    result.frames_simulated = s.frames_simulated;
    return result;
}
