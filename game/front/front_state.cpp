// The front-end screens' own state: the bubble pool and each screen's saved touch.
#include "game/front/front.h"

Bubble g_bubbles[BUBBLE_SLOTS];
int32_t g_bubble_next;
TouchState g_sound_touch;
TouchState g_menu_touch;
TouchState g_ranking_touch;
TouchState g_config_touch;
