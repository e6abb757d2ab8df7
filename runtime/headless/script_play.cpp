// One run of the game on the runtime core, frame by frame from a fresh start.
#include "runtime/headless/script_play.h"

#include "game/state/game_view.h"
#include "runtime/core/runtime.h"
#include "runtime/frontend/machine_start.h"

void play_begin(PlaySummary *play, AudioMixer *mixer, bool hashing) {
    *play = PlaySummary();
    play->hashing = hashing;
    play->calls_hash = RT_HASH_BASIS;
    // The calls are recorded only for the hash; a run without it spends nothing on them.
    machine_start_mixer(mixer, hashing);
}

// The calls since the start are recorded until the first frame begins.
static void count_start(PlaySummary *play) {
    if (play->start_counted)
        return;
    if (play->hashing)
        play->calls_hash = rt_calls_hash(play->calls_hash);
    play->start_counted = true;
}

int32_t play_frame(PlaySummary *play, const FrameInput &input) {
    count_start(play);
    if (input.pause)
        rt_request_pause();
    rt_set_touch(input.pressed, input.x, input.y);
    int32_t running = rt_frame();
    play->frames_run++;
    if (play->hashing)
        play->calls_hash = rt_calls_hash(play->calls_hash);
    if (!running)
        play->ended = true;
    return running;
}

void play_end(PlaySummary *play) {
    count_start(play);
    rt_stop();
    rt_set_sound(nullptr);
    rt_set_recording(0);
    GameView view;
    rt_game_view(&view);
    play->scene = view.scene;
    play->score = view.score;
    play->hiscore = view.hiscore;
}
