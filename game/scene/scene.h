// The scene machine: the attract skip's reading and the scene table.
#pragma once
#include <stdint.h>
#include "game/state/scene_id.h"
#include "game/state/state.h"
#include "game/state/touch_state.h"

using SceneFn = int32_t (*)(void);

extern TouchState g_skip_touch; // the attract skip's previous reading
extern const SceneFn scene_table[SCENE_COUNT];
