// Shared pieces of the fuzz harnesses and the soak.
#include "fuzz/fuzz_support.h"
#include <filesystem>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include "game/battle/battle.h"
#include "game/save/save.h"
#include "game/scene/scene.h"
#include "game/state/game_view.h"
#include "runtime/assets/assets.h"
#include "runtime/snapshot/state_table.h"

// 14-MAR-2026 09:26:53 UTC, whatever the machine's clock says.
static time_t fixed_clock(time_t *out) {
    const time_t now = 1773480413;
    // The result pointer is optional, as with time().
    if (out)
        *out = now;
    return now;
}

static struct tm *fixed_calendar(const time_t *when) {
    // Static because the caller gets a pointer to it; each call overwrites the previous result.
    static struct tm calendar;
    return gmtime_r(when, &calendar);
}

void fuzz_reset_game(void) {
    rt_reset();
    state_reset_module();
    // The clock hooks go in after both resets, so neither reset can undo them.
    g_save_clock = fixed_clock;
    g_save_localtime = fixed_calendar;
    rt_set_recording(0);
    assets_install_builtin();
}

const std::string &fuzz_scratch_dir(void) {
    static std::string dir;
    if (dir.empty()) {
        const char *root = getenv("TMPDIR");
        // A relative or empty TMPDIR falls back to /tmp. mkdtemp writes the final name over the
        // X's, so the pattern must be a writable string and afterwards holds the real path.
        std::string pattern = std::string(root && root[0] == '/' ? root : "/tmp") + "/talven-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            fprintf(stderr, "cannot make a scratch folder under %s\n", pattern.c_str());
            abort();
        }
        dir = pattern;
        // Removed at exit; a crash leaves it for the post-mortem.
        atexit([] {
            // This handler is registered after dir was constructed, so it runs before dir is
            // destroyed, and the call below finds the name already set.
            std::error_code ec;
            std::filesystem::remove_all(fuzz_scratch_dir(), ec);
        });
    }
    return dir;
}

void fuzz_clear_scratch_dir(void) {
    std::error_code ec;
    // Given an error code, a folder that cannot be opened yields an empty loop instead of an
    // exception.
    for (const auto &entry : std::filesystem::directory_iterator(fuzz_scratch_dir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

void fuzz_write_file(const std::string &path, const uint8_t *data, size_t size) {
    FILE *f = fopen(path.c_str(), "wb");
    // An empty file skips fwrite, so data may then be null. fclose is checked too, because
    // buffered bytes may fail to reach the disk only there.
    if (!f || (size > 0 && fwrite(data, 1, size, f) != size) || fclose(f) != 0) {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        abort();
    }
}

[[noreturn]] static void out_of_range(const char *where, const char *what, long long value) {
    fprintf(stderr, "%s: %s out of range: %lld\n", where, what, value);
    abort();
}

// Both bounds are inclusive, which is why the callers pass a count less one.
static void check(const char *where, const char *what, long long value, long long lo, long long hi) {
    if (value < lo || value > hi)
        out_of_range(where, what, value);
}

void fuzz_check_game_state(const char *where) {
    GameView view;
    rt_game_view(&view);
    check(where, "scene", view.scene, 0, SCENE_COUNT - 1);
    check(where, "attract", view.attract, 0, 1);
    check(where, "level", view.level, 0, 15);
    check(where, "particle ring", g_battle.particle_next, 0, PARTICLE_SLOTS - 1);
    check(where, "charge ring", g_battle.charge_next, 0, CHARGE_SLOTS - 1);
    check(where, "shot ring", g_battle.shot_next, 0, SHOT_SLOTS - 1);
    check(where, "enemy ring", g_battle.enemy_next, 0, ENEMY_SLOTS - 1);
    check(where, "explosion ring", g_battle.explosion_next, 0, EXPLOSION_SLOTS - 1);
    // The type is checked in active slots only; a free slot may hold any value.
    for (const Actor &e : g_battle.enemies)
        if (e.active)
            check(where, "enemy type", e.type, 0, ENEMY_TYPES - 1);
    for (const Actor &s : g_battle.shots)
        if (s.active)
            check(where, "shot type", s.type, 0, SHOT_TYPES - 1);
    // The ship's place is held to its range only while the battle scene is showing.
    if (view.scene == SCENE_BATTLE)
        check(where, "ship x", g_battle.ship_x, 0, SHIP_MAX_X);
    check(where, "paused", rt_paused(), 0, 1);
}

// Starts with one piece, so empty input gives one empty string, not an empty list. Once max pieces
// exist, further separators are kept as data: "a,b,c" cut at commas with max 2 gives "a" and
// "b,c".
std::vector<std::string> fuzz_split(const uint8_t *data, size_t size, char sep, size_t max) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; i++) {
        if (static_cast<char>(data[i]) == sep && parts.size() < max) {
            parts.emplace_back();
        } else {
            parts.back() += static_cast<char>(data[i]);
        }
    }
    return parts;
}
