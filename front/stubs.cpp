// Placeholder scenes until the front-end screens land.
#include "front/front.h"

// Every function here returns 0 at once, drawing nothing and changing no state, so a caller gets
// the same answer however often it calls.
int32_t scene_sound_select(void) { return 0; }
int32_t scene_attract_start(void) { return 0; }
int32_t scene_logo(void) { return 0; }
int32_t scene_title_setup(void) { return 0; }
int32_t scene_title(void) { return 0; }
int32_t scene_title_still(void) { return 0; }
int32_t scene_menu(void) { return 0; }
int32_t scene_get_ready(void) { return 0; }
int32_t scene_ranking(void) { return 0; }
int32_t scene_result(void) { return 0; }
int32_t scene_config(void) { return 0; }
int32_t scene_retry_ready(void) { return 0; }
int32_t draw_ranking(void) { return 0; }
