// The page's test mode: a script in the headless runner's format played from a fresh start,
// with the same frame loop and summary as talven-headless.
#include <emscripten/emscripten.h>
#include <stdint.h>
#include <string>
#include "game/save/save_file.h"
#include "runtime/audio/audio.h"
#include "runtime/core/runtime.h"
#include "runtime/frontend/machine_start.h"
#include "runtime/headless/script_play.h"

namespace {

struct TestRun {
    PlaySummary result;
    std::string error;
};

TestRun g_run;

} // namespace

extern "C" {

// Plays script_text (named "script" in messages) for frames frames, or for the script's length
// when frames is negative, with the saved files in folder (which the page leaves empty). Returns 1 with the summary kept for the
// getters below, or 0 with a one-line reason in talven_test_error.
EMSCRIPTEN_KEEPALIVE int32_t talven_test_run(const char *script_text, int32_t frames, const char *folder) {
    g_run = TestRun();
    set_save_folder(folder);
    Script script;
    if (!parse_script(script_text, "script", &script, &g_run.error))
        return 0;
    if (frames < 0) {
        if (script.length == 0) {
            g_run.error = "nothing to run: give a number of frames or a script with frames";
            return 0;
        }
        frames = script.length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(script.length);
    }
    machine_install_assets(nullptr, nullptr, 0);
    static AudioMixer mixer;
    PlaySummary play;
    play_begin(&play, &mixer, true);
    for (int32_t f = 0; f < frames; f++) {
        if (!play_frame(&play, script_frame(script, static_cast<size_t>(f))))
            break;
    }
    play_end(&play);
    g_run.result = play;
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char *talven_test_error(void) { return g_run.error.c_str(); }
EMSCRIPTEN_KEEPALIVE int32_t talven_test_frames(void) { return g_run.result.frames_run; }
EMSCRIPTEN_KEEPALIVE int32_t talven_test_ended(void) { return g_run.result.ended; }
EMSCRIPTEN_KEEPALIVE int32_t talven_test_scene(void) { return g_run.result.scene; }
EMSCRIPTEN_KEEPALIVE uint32_t talven_test_score(void) { return g_run.result.score; }
EMSCRIPTEN_KEEPALIVE uint32_t talven_test_hiscore(void) { return g_run.result.hiscore; }
// The calls hash in two halves, since a 64-bit result does not cross to the page as one number.
EMSCRIPTEN_KEEPALIVE uint32_t talven_test_calls_high(void) {
    return static_cast<uint32_t>(g_run.result.calls_hash >> 32);
}
EMSCRIPTEN_KEEPALIVE uint32_t talven_test_calls_low(void) { return static_cast<uint32_t>(g_run.result.calls_hash); }

// The sheet copies' kernels in this wasm: "wasm-simd" in the SIMD build, "plain" in the other.
EMSCRIPTEN_KEEPALIVE const char *talven_test_copy_path(void) { return rt_copy_path_name(rt_copy_path()); }

} // extern "C"
