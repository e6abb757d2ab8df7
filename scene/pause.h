// The pause overlay's saved touch record.
#pragma once
#include "scene/scene.h"

extern TouchState g_pause_touch;
