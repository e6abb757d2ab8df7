// The frame of a game with replays: the panel played from a watched replay or taken live, the battle recorded.
#include "runtime/core/runtime.h"
#include "runtime/replay/replay.h"

int32_t replay_run_frame(void *, const ReplayFrame &panel) {
    if (panel.pause)
        rt_request_pause();
    rt_set_touch(panel.pressed, panel.x, panel.y);
    return rt_frame();
}

void replay_driver_watch(ReplayDriver *d, const Replay *replay) {
    d->watched = replay;
    d->after_end = ReplayFrame{0, replay->before.x, replay->before.y, 0};
    playback_begin(&d->playback, replay);
}

int32_t replay_driver_watched_all(const ReplayDriver *d) {
    return d->watched && d->playback.next >= d->watched->frames.size();
}

int32_t replay_driver_frame(ReplayDriver *d, const ReplayFrame &live, ReplayRunFrame run, void *user, int64_t now,
                            int32_t *finished) {
    ReplayFrame panel = live;
    if (d->watched) {
        panel = d->after_end;
        if (playback_next(&d->playback, &panel))
            d->after_end = ReplayFrame{0, panel.x, panel.y, 0};
    }
    if (d->record) {
        if (panel.pause) // the recorder sees the pause the frame begins with
            rt_request_pause();
        recorder_before_frame(&d->recorder, panel.pressed, panel.x, panel.y);
    }
    const int32_t running = run(user, panel);
    if (d->watched)
        playback_after_frame(&d->playback);
    *finished = d->record && recorder_after_frame(&d->recorder, now);
    return running;
}
