// Placeholder battle frame until the battle lands.
#include "battle/battle.h"

int32_t scene_battle(void) { return 0; }
