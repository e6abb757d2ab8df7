// Playing a replay back: the battle begun as the live game began it, then its frames in order.
#include "game/state/game_view.h"
#include "game/state/scene_id.h"
#include "runtime/core/runtime.h"
#include "runtime/replay/replay.h"

void playback_begin(ReplayPlayback *pb, const Replay *replay) {
    pb->replay = replay;
    pb->next = 0;
    pb->left_battle = 0;
    // The panel of the hand-over frame, latched as the live game latched it, so the first
    // battle frame reads the same movement.
    rt_set_touch(replay->before.pressed, replay->before.x, replay->before.y);
    rt_begin_frame();
    start_battle(&replay->start);
}

int32_t playback_next(ReplayPlayback *pb, ReplayFrame *frame) {
    if (!pb->replay || pb->next >= pb->replay->frames.size())
        return 0;
    *frame = pb->replay->frames[pb->next++];
    return 1;
}

void playback_after_frame(ReplayPlayback *pb) {
    GameView view;
    rt_game_view(&view);
    if (pb->left_battle == 0 && (view.scene != SCENE_BATTLE || rt_ended()))
        pb->left_battle = pb->next;
}

int32_t playback_step(ReplayPlayback *pb) {
    ReplayFrame f;
    if (rt_ended() || !playback_next(pb, &f))
        return 0;
    if (f.pause)
        rt_request_pause();
    rt_set_touch(f.pressed, f.x, f.y);
    const int32_t running = rt_frame();
    playback_after_frame(pb);
    return running;
}

int32_t playback_matches(const ReplayPlayback *pb, std::string *error) {
    GameView view;
    rt_game_view(&view);
    const Replay &r = *pb->replay;
    if (pb->left_battle != 0 && pb->left_battle < r.frames.size()) {
        *error = "the battle ended on frame " + std::to_string(pb->left_battle) + " of the replay's " +
                 std::to_string(r.frames.size());
        return 0;
    }
    // Each thing that differs from the recording, named.
    std::string differs;
    const auto add = [&differs](const std::string &what) { differs += (differs.empty() ? "" : ", ") + what; };
    if (pb->next != r.frames.size())
        add(std::to_string(pb->next) + " of its " + std::to_string(r.frames.size()) + " frames played");
    if (rt_ended())
        add("the game was ended from the pause panel");
    else if (view.scene != SCENE_RESULT)
        add("screen " + std::to_string(view.scene) + " at the end, not the result screen");
    if (view.score != r.score)
        add("score " + std::to_string(view.score) + " (recorded " + std::to_string(r.score) + ")");
    if (view.level != r.level)
        add("level " + std::to_string(view.level + 1) + " (recorded " + std::to_string(r.level + 1) + ")");
    if (differs.empty())
        return 1;
    *error = "the replay did not end as recorded: " + differs;
    return 0;
}
