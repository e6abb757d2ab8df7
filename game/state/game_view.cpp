// The read-only game view, filled from the module's globals.
#include "game/state/game_view.h"
#include "game/state/state.h"

// Takes a snapshot by value into the caller's struct, so later changes show only after another
// call.
void read_game_view(GameView *out) {
    out->scene = g_scene;
    out->attract = g_attract;
    out->level = g_level;
    out->input = g_config.input;
    out->sound = g_config.sound;
    out->score = g_score;
    out->hiscore = g_hiscore;
    out->frame = g_frame;
    out->guide = g_config.guide;
    out->quick_retry = g_config.quick_retry;
    // Strict comparison: at DEATH_WIPE_START itself closing is still 0.
    out->closing = g_death > DEATH_WIPE_START;
}
