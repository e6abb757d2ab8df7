// Recording replays: each battle from the frame after its hand-over until the result screen.
#include "game/state/game_view.h"
#include "game/state/scene_id.h"
#include "runtime/core/runtime.h"
#include "runtime/replay/replay.h"

void recorder_before_frame(ReplayRecorder *rec, int32_t pressed, int32_t x, int32_t y) {
    // A pause that began since the last frame was asked for by the host just now.
    const int32_t pause = rt_paused() && !rec->paused_after;
    rec->input = ReplayFrame{pressed != 0, x, y, pause};
    if (rec->recording) {
        if (rec->replay.frames.size() >= REPLAY_FRAMES_MAX) {
            rec->recording = 0; // longer than a replay may be: not kept
            rec->replay = Replay{};
        } else {
            rec->replay.frames.push_back(rec->input);
        }
    }
}

int32_t recorder_after_frame(ReplayRecorder *rec, int64_t now) {
    GameView view;
    rt_game_view(&view);
    rec->paused_after = rt_paused();
    const int32_t scene_before = rec->last_scene;
    rec->last_scene = view.scene;
    if (rec->recording) {
        if (rt_ended()) {
            rec->recording = 0;
            rec->replay = Replay{};
        } else if (view.scene != SCENE_BATTLE) {
            rec->recording = 0;
            if (view.scene != SCENE_RESULT) {
                rec->replay = Replay{}; // left through the pause panel's RESET
                return 0;
            }
            rec->replay.score = view.score;
            rec->replay.level = view.level;
            rec->replay.recorded_at = now;
            return 1;
        }
        return 0;
    }
    // The hand-over: a get-ready screen gave way to the battle on this frame.
    const int32_t from_ready = scene_before == SCENE_GET_READY || scene_before == SCENE_RETRY_READY;
    if (view.scene == SCENE_BATTLE && !view.attract && from_ready) {
        rec->recording = 1;
        rec->replay = Replay{};
        rec->replay.game_version = replay_game_version();
        rec->replay.start = BattleStart{view.sound, view.input, view.guide, view.quick_retry, view.hiscore};
        rec->replay.before = rec->input;
        rec->replay.before.pause = 0;
    }
    return 0;
}
