// The shared state defined here rather than by one of the folders that use it: the scores.
#include "game/state/state.h"

uint32_t g_score;
uint32_t g_hiscore;
