// The front-end screens: scene functions, saved touch records, the bubble pool.
#pragma once
#include <stdint.h>
#include "game/state/scene_id.h"
#include "game/state/state.h"
#include "game/state/touch_state.h"

struct Bubble {
    int32_t age;
    int32_t fx;
    int32_t fy;
    int32_t radius;
    int32_t color;
    int32_t phase;
};

constexpr int32_t BUBBLE_SLOTS = 64;

extern Bubble g_bubbles[BUBBLE_SLOTS];
extern int32_t g_bubble_next;
extern TouchState g_sound_touch;
extern TouchState g_menu_touch;
extern TouchState g_ranking_touch;
extern TouchState g_config_touch;

// The credit notice under the title: two lines of 27 characters.
constexpr int32_t CREDIT_LINE_SIZE = 28;
extern const char CREDIT_LINE_TOP[CREDIT_LINE_SIZE];
extern const char CREDIT_LINE_BOTTOM[CREDIT_LINE_SIZE];

// The title's bubbles: one frame of the pool (age, draw, rise, sway, grow or
// shrink) and the making of a new bubble in the ring slot, if it is free.
void update_bubbles(void);
void spawn_bubble(void);

int32_t scene_sound_select(void);
int32_t scene_attract_start(void);
int32_t scene_logo(void);
int32_t scene_title_setup(void);
int32_t scene_title(void);
int32_t scene_title_still(void);
int32_t scene_menu(void);
int32_t scene_get_ready(void);
int32_t scene_ranking(void);
int32_t scene_result(void);
int32_t scene_config(void);
int32_t scene_retry_ready(void);

int32_t draw_ranking(void);
// The end of a get-ready wipe: the sea backdrop, the battle block reset, the battle from the
// next frame.
void hand_over_to_battle(void);
