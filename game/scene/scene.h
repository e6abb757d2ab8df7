// The scene machine: scene numbers, the touch record, the attract skip's reading, the scene table.
#pragma once
#include <stdint.h>
#include "game/state/state.h"

enum SceneId : int32_t {
    SCENE_SOUND_SELECT = 0,
    SCENE_ATTRACT_START = 1,
    SCENE_LOGO = 2,
    SCENE_TITLE_SETUP = 3,
    SCENE_TITLE = 4,
    SCENE_TITLE_STILL = 5,
    SCENE_MENU = 6,
    SCENE_GET_READY = 7,
    SCENE_BATTLE = 8,
    SCENE_RANKING = 9,
    SCENE_RESULT = 10,
    SCENE_CONFIG = 11,
    SCENE_RETRY_READY = 12,
    SCENE_COUNT = 13,
};

// One reading of the touch panel, as zol_touch fills it.
struct TouchState {
    int32_t pressed;
    int32_t x;
    int32_t y;
    int32_t dx;
    int32_t dy;
};

using SceneFn = int32_t (*)(void);

extern TouchState g_skip_touch; // the attract skip's previous reading
extern const SceneFn scene_table[SCENE_COUNT];
