// The table of scene functions, one per scene number.
#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/scene/scene.h"

const SceneFn scene_table[SCENE_COUNT] = {
    scene_sound_select,  // SCENE_SOUND_SELECT
    scene_attract_start, // SCENE_ATTRACT_START
    scene_logo,          // SCENE_LOGO
    scene_title_setup,   // SCENE_TITLE_SETUP
    scene_title,         // SCENE_TITLE
    scene_title_still,   // SCENE_TITLE_STILL
    scene_menu,          // SCENE_MENU
    scene_get_ready,     // SCENE_GET_READY
    scene_battle,        // SCENE_BATTLE
    scene_ranking,       // SCENE_RANKING
    scene_result,        // SCENE_RESULT
    scene_config,        // SCENE_CONFIG
    scene_retry_ready,   // SCENE_RETRY_READY
};
