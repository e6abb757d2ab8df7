// The scene numbers: which screen runs this frame, the value of g_scene.
#pragma once
#include <stdint.h>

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
