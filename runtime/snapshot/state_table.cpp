// The state table: each global of every module folder and each member of the runtime core's machine state.
#include "runtime/snapshot/state_table.h"
#include <string.h>
#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/save/save.h"
#include "game/save/save_file.h"
#include "game/scene/pause.h"
#include "game/scene/scene.h"
#include "game/state/state.h"
#include "runtime/core/core_state.h"

#define MODULE_STATE(global, kind)                                                                                     \
    { #global, (void *)&global, (uint32_t)sizeof global, kind, STATE_MODULE }
// A file-local global of the module that only a front end sets: named, not reachable from here.
#define MODULE_LOCAL_WIRING(name)                                                                                      \
    { name, nullptr, 0, STATE_WIRING, STATE_MODULE }
#define CORE_STATE(member, kind)                                                                                       \
    { #member, (void *)&g_core.member, (uint32_t)sizeof g_core.member, kind, STATE_CORE }

const StateEntry STATE_TABLE[] = {
    // scene/
    MODULE_STATE(g_scene, STATE_SAVED),
    MODULE_STATE(g_attract, STATE_SAVED),
    MODULE_STATE(g_demo, STATE_DEMO_POINTER),
    MODULE_STATE(g_demo_size, STATE_SAVED),
    MODULE_STATE(g_loops, STATE_SAVED),
    MODULE_STATE(g_skip_touch, STATE_SAVED),
    MODULE_STATE(g_pause_touch, STATE_SAVED),
    // draw/
    MODULE_STATE(g_score, STATE_SAVED),
    MODULE_STATE(g_hiscore, STATE_SAVED),
    MODULE_LOCAL_WIRING("g_status_line"), // the status line's text, kept with the numbers it shows
    // front/
    MODULE_STATE(g_bubbles, STATE_SAVED),
    MODULE_STATE(g_bubble_next, STATE_SAVED),
    MODULE_STATE(g_sound_touch, STATE_SAVED),
    MODULE_STATE(g_menu_touch, STATE_SAVED),
    MODULE_STATE(g_ranking_touch, STATE_SAVED),
    MODULE_STATE(g_config_touch, STATE_SAVED),
    // battle/: the block holds g_frame, g_level and every pool
    MODULE_STATE(g_battle, STATE_SAVED),
    // save/
    MODULE_STATE(g_config, STATE_SAVED),
    MODULE_STATE(g_ranking, STATE_SAVED),
    MODULE_STATE(g_battle_began, STATE_SAVED),
    MODULE_STATE(g_save_clock, STATE_WIRING),     // the date stamp's clock, replaced by tests
    MODULE_STATE(g_save_localtime, STATE_WIRING), // and its calendar
    MODULE_STATE(g_save_step_hook, STATE_WIRING), // a test's view of the steps of a save
    MODULE_LOCAL_WIRING("g_save_folder"),         // where the files live, as the front end chose
    MODULE_LOCAL_WIRING("g_save_off"),
    MODULE_LOCAL_WIRING("g_save_failure"), // the last failed save's reason, for the front end
    MODULE_LOCAL_WIRING("g_ranked"),       // the battles this run ranked: a restored state keeps them
    MODULE_LOCAL_WIRING("g_ranked_next"),

    // The runtime core.
    CORE_STATE(background, STATE_SAVED),
    CORE_STATE(sprites, STATE_SAVED), // the last frame's sprites, so the restored frame shows at once
    CORE_STATE(drawn, STATE_WIRING),  // follows the sprites: a restore marks every row drawn
    CORE_STATE(sheets, STATE_WIRING),
    CORE_STATE(palette, STATE_WIRING),
    CORE_STATE(demo, STATE_WIRING),
    CORE_STATE(demo_size, STATE_WIRING),
    CORE_STATE(demo_hashed, STATE_WIRING), // follows the demo data
    CORE_STATE(demo_hash, STATE_WIRING),
    CORE_STATE(sound, STATE_WIRING),
    CORE_STATE(muted, STATE_SAVED),
    CORE_STATE(panel_pressed, STATE_SAVED),
    CORE_STATE(panel_x, STATE_SAVED),
    CORE_STATE(panel_y, STATE_SAVED),
    CORE_STATE(reading, STATE_SAVED),
    CORE_STATE(rand_state, STATE_SAVED),
    CORE_STATE(module, STATE_WIRING),
    CORE_STATE(started, STATE_SAVED),
    CORE_STATE(ended, STATE_SAVED),
    CORE_STATE(paused, STATE_SAVED),
    CORE_STATE(frame_index, STATE_SAVED),
    CORE_STATE(output_off, STATE_WIRING), // a front end's choice, as recording is
    CORE_STATE(recording, STATE_WIRING),  // a front end's choice
    CORE_STATE(draws, STATE_WIRING),      // the last frame's record, emptied as every frame begins
    CORE_STATE(calls, STATE_WIRING),
};

const size_t STATE_TABLE_SIZE = sizeof STATE_TABLE / sizeof STATE_TABLE[0];

void state_reset_module(void) {
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        const StateEntry &e = STATE_TABLE[i];
        if (e.owner == STATE_MODULE && e.kind != STATE_WIRING) {
            memset(e.address, 0, e.size);
        }
    }
}
