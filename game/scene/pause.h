// The pause overlay's saved touch record.
#pragma once
#include "game/scene/scene.h"

extern TouchState g_pause_touch;
