// The screens before a battle: get-ready after GAME START, retry-ready over the ranking.
#include "game/battle/battle.h"
#include "game/draw/backdrop.h"
#include "game/draw/text.h"
#include "game/front/front.h"

constexpr int32_t READY_LAST_FRAME = 62;

void hand_over_to_battle(void) {
    g_frame = 0;
    draw_backdrop();
    reset_battle();
    g_scene = SCENE_BATTLE;
}

// One wipe step per frame count, or the hand-over into the battle.
static void step_ready_wipe(void) {
    if (g_frame < READY_LAST_FRAME) {
        draw_wipe(g_frame / 2);
        g_frame += 1;
    } else {
        hand_over_to_battle();
    }
}

int32_t scene_get_ready(void) {
    g_score = 0;
    step_ready_wipe();
    if (g_frame % 10 < 5) {
        put_text(80, 210, "GET READY!");
    }
    draw_status();
    return 0;
}

int32_t scene_retry_ready(void) {
    g_score = 0;
    draw_ranking();
    step_ready_wipe();
    put_text(80, 303, "GET READY!");
    draw_status();
    return 0;
}
