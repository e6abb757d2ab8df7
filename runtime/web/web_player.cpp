// The web player's game side: the module on the runtime core, paced and fed by the page.
// The page's script only draws the frames, passes the pointer, plays the samples and stores
// the files; everything else happens here, as in the desktop player.
#include <emscripten/emscripten.h>
#include <stdint.h>
#include <stdio.h>
#include "game/save/save_file.h"
#include "game/state/game_view.h"
#include "runtime/audio/audio.h"
#include "runtime/core/runtime.h"
#include "runtime/frontend/frame_pacer.h"
#include "runtime/frontend/machine_start.h"
#include "runtime/frontend/save_report.h"
#include "runtime/frontend/touch_latch.h"
#include "runtime/web/web_recording.h"
#include "runtime/web/web_screen.h"

namespace {

constexpr uint64_t kClockPerSecond = 1000000; // the page passes its clock in microseconds

struct WebPlayer {
    AudioMixer mixer;
    TouchLatch touch;
    FramePacer pacer;
    int16_t samples[PACER_MAX_BURST * AUDIO_FRAME_SAMPLES]; // the sound of the last tick's frames
    int32_t sample_count;
    int32_t saves_pending; // the module wrote a saved file since the page last asked
};

WebPlayer g_player;

} // namespace

extern "C" {

// A failed save is said in the page's console.
static void say_save_failure(const char *reason) { fprintf(stderr, "talven: %s\n", reason); }

// Starts the game with its saved files in folder, which the page has already filled from storage.
EMSCRIPTEN_KEEPALIVE int32_t talven_start(const char *folder, double now_us) {
    WebPlayer *p = &g_player;
    set_save_folder(folder);
    machine_install_assets(nullptr, nullptr, 0);
    save_report_on_written([] { g_player.saves_pending = 1; });
    save_report_listen(say_save_failure);
    pacer_start(&p->pacer, kClockPerSecond, static_cast<uint64_t>(now_us));
    return machine_start_mixer(&p->mixer, 0);
}

// Runs the frames due at clock reading now_us (0 to PACER_MAX_BURST); -1 once the module has
// ended. The frames' sound is left in talven_samples.
EMSCRIPTEN_KEEPALIVE int32_t talven_tick(double now_us) {
    WebPlayer *p = &g_player;
    p->sample_count = 0;
    if (rt_ended())
        return -1;
    const uint32_t due = pacer_due(&p->pacer, static_cast<uint64_t>(now_us));
    for (uint32_t i = 0; i < due; ++i) {
        const TouchSample touch = latch_take(&p->touch);
        rt_set_touch(touch.pressed, touch.x, touch.y);
        web_record_before(touch.pressed, touch.x, touch.y);
        const int32_t running = rt_frame();
        web_record_after();
        audio_render(&p->mixer, p->samples + p->sample_count, AUDIO_FRAME_SAMPLES);
        p->sample_count += AUDIO_FRAME_SAMPLES;
        if (!running)
            return -1;
    }
    return static_cast<int32_t>(due);
}

EMSCRIPTEN_KEEPALIVE const int16_t *talven_samples(void) { return g_player.samples; }
EMSCRIPTEN_KEEPALIVE int32_t talven_sample_count(void) { return g_player.sample_count; }

// 1 once after the module wrote SCORE.DAT or CONFIG.DAT, as the save hook told it.
EMSCRIPTEN_KEEPALIVE int32_t talven_take_saves(void) {
    const int32_t pending = g_player.saves_pending;
    g_player.saves_pending = 0;
    return pending;
}

EMSCRIPTEN_KEEPALIVE void talven_press(int32_t x, int32_t y) { latch_press(&g_player.touch, x, y); }
EMSCRIPTEN_KEEPALIVE void talven_move(int32_t x, int32_t y) { latch_move(&g_player.touch, x, y); }
EMSCRIPTEN_KEEPALIVE void talven_release(void) { latch_release(&g_player.touch); }
EMSCRIPTEN_KEEPALIVE int32_t talven_touch_down(void) { return g_player.touch.down; }

// The host pause, as Escape, P, a hidden page or a lost focus start it.
EMSCRIPTEN_KEEPALIVE void talven_pause(void) {
    if (!rt_paused())
        rt_request_pause();
}
EMSCRIPTEN_KEEPALIVE int32_t talven_paused(void) { return rt_paused(); }
EMSCRIPTEN_KEEPALIVE uint32_t talven_frames(void) { return rt_frame_index(); }

// The scene, scores and scene frame, for the page's tests: {scene, score, hiscore, frame}.
EMSCRIPTEN_KEEPALIVE const uint32_t *talven_view(void) {
    static uint32_t out[4];
    GameView view;
    rt_game_view(&view);
    out[0] = static_cast<uint32_t>(view.scene);
    out[1] = view.score;
    out[2] = view.hiscore;
    out[3] = view.frame;
    return out;
}

EMSCRIPTEN_KEEPALIVE const uint8_t *talven_pixels(void) { return web_compose_rgba(); }

} // extern "C"
