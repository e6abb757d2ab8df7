// The page's replay mode: a replay played on a fresh module frame by frame, with snapshots taken
// along the way so that seeking restores the nearest one before the frame asked for and plays on.
#include <emscripten/emscripten.h>
#include <stdint.h>
#include <string>
#include <vector>
#include "game/save/save_file.h"
#include "game/state/game_view.h"
#include "runtime/assets/assets.h"
#include "runtime/audio/audio.h"
#include "runtime/core/linked_module.h"
#include "runtime/core/runtime.h"
#include "runtime/replay/replay.h"
#include "runtime/snapshot/snapshot.h"

namespace {

constexpr size_t kSnapshotsMax = 120; // at most this many kept (each a whole game), whatever the length
constexpr size_t kSnapshotEvery = 60; // frames between snapshots (one second) in shorter battles

struct Watch {
    Replay replay;
    ReplayPlayback playback;
    AudioMixer mixer;
    RtSound sound;
    size_t every = kSnapshotEvery;               // frames between snapshots
    std::vector<std::vector<uint8_t>> snapshots; // snapshots[i]: before frame i * every
    std::vector<int16_t> samples;
    std::string error;
    int32_t matched = -1; // after the last frame: 1 ended as recorded, 0 not; -1 before
};

Watch g_watch;

void keep_snapshot(Watch *w) {
    const size_t at = w->playback.next;
    if (at % w->every != 0 || at / w->every != w->snapshots.size())
        return;
    std::vector<uint8_t> bytes(game_snapshot_size());
    if (game_snapshot_save(bytes.data(), bytes.size()))
        w->snapshots.push_back(std::move(bytes));
}

// One frame of the replay; 0 once every frame has run.
int32_t step_once(Watch *w, int32_t with_sound) {
    keep_snapshot(w);
    const int32_t ran = playback_step(&w->playback);
    if (with_sound) {
        const size_t at = w->samples.size();
        w->samples.resize(at + AUDIO_FRAME_SAMPLES);
        audio_render(&w->mixer, w->samples.data() + at, AUDIO_FRAME_SAMPLES);
    }
    if (w->playback.next == w->replay.frames.size() && w->matched < 0)
        w->matched = playback_matches(&w->playback, &w->error);
    return ran;
}

} // namespace

extern "C" {

// Decodes a replay's bytes and begins it on a fresh module with no saved files. Returns 1, or 0
// with the decoder's one-line reason in talven_watch_error.
EMSCRIPTEN_KEEPALIVE int32_t talven_watch_open(const uint8_t *data, int32_t size) {
    Watch *w = &g_watch;
    *w = Watch{};
    if (size < 0 || !replay_decode(data, static_cast<size_t>(size), &w->replay, &w->error))
        return 0;
    const size_t frames = w->replay.frames.size();
    w->every = frames / kSnapshotsMax + 1 > kSnapshotEvery ? frames / kSnapshotsMax + 1 : kSnapshotEvery;
    set_save_folder(nullptr);
    assets_install_builtin();
    audio_reset(&w->mixer);
    w->sound = audio_rt_sound(&w->mixer);
    rt_reset();
    rt_set_sound(&w->sound);
    rt_start(&kLinkedGame);
    playback_begin(&w->playback, &w->replay);
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char *talven_watch_error(void) { return g_watch.error.c_str(); }
EMSCRIPTEN_KEEPALIVE int32_t talven_watch_length(void) { return static_cast<int32_t>(g_watch.replay.frames.size()); }
EMSCRIPTEN_KEEPALIVE int32_t talven_watch_at(void) { return static_cast<int32_t>(g_watch.playback.next); }
EMSCRIPTEN_KEEPALIVE uint32_t talven_watch_score(void) {
    GameView view;
    rt_game_view(&view);
    return view.score;
}
EMSCRIPTEN_KEEPALIVE uint32_t talven_watch_recorded_score(void) { return g_watch.replay.score; }
EMSCRIPTEN_KEEPALIVE int32_t talven_watch_level(void) {
    GameView view;
    rt_game_view(&view);
    return view.level;
}
// -1 until the last frame has run; then 1 when the battle ended as recorded, else 0 (the reason
// in talven_watch_error).
EMSCRIPTEN_KEEPALIVE int32_t talven_watch_matched(void) { return g_watch.matched; }

// Runs up to count frames; their sound, when asked for, is left in talven_watch_samples.
// Returns the frames run.
EMSCRIPTEN_KEEPALIVE int32_t talven_watch_step(int32_t count, int32_t with_sound) {
    Watch *w = &g_watch;
    w->samples.clear();
    int32_t ran = 0;
    while (ran < count && w->playback.next < w->replay.frames.size() && !rt_ended()) {
        step_once(w, with_sound);
        ++ran;
    }
    return ran;
}
EMSCRIPTEN_KEEPALIVE const int16_t *talven_watch_samples(void) { return g_watch.samples.data(); }
EMSCRIPTEN_KEEPALIVE int32_t talven_watch_sample_count(void) { return static_cast<int32_t>(g_watch.samples.size()); }

// Moves to just before frame `frame`: on from where the replay stands when that is on the way,
// else from the nearest snapshot before it. Returns the frame reached.
EMSCRIPTEN_KEEPALIVE int32_t talven_watch_seek(int32_t frame) {
    Watch *w = &g_watch;
    const size_t total = w->replay.frames.size();
    const size_t target = frame < 0 ? 0 : static_cast<size_t>(frame) > total ? total : static_cast<size_t>(frame);
    const size_t slot = target / w->every < w->snapshots.size() ? target / w->every : w->snapshots.size() - 1;
    if (target < w->playback.next || slot * w->every > w->playback.next) {
        char why[160];
        if (!game_snapshot_load(w->snapshots[slot].data(), w->snapshots[slot].size(), why, sizeof why)) {
            w->error = why;
            return static_cast<int32_t>(w->playback.next);
        }
        w->playback.next = slot * w->every;
        audio_reset(&w->mixer); // the sound that was playing belongs to another moment
    }
    while (w->playback.next < target && !rt_ended())
        step_once(w, 0);
    w->samples.clear();
    return static_cast<int32_t>(w->playback.next);
}

} // extern "C"
